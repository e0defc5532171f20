#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A hovering drone whose drawing bobs up and down; the hazard trigger on it does the killing.
class Drone : public engine::Component {
 public:
  static constexpr float floatSpeed = 1.2f;
  static constexpr float floatAmplitude = 0.5f;

  engine::Ref<engine::GameObject> graphicsContainer;
  float floatPhase = 0.0f;  // drawn when created, 0..pi/2, so drones side by side bob apart

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Update() override;

  // The drawing's height at this time.
  float BobHeight(float time) const;
};
