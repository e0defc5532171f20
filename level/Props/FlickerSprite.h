#pragma once

#include <random>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ColorTarget;
class Renderer;
}  // namespace engine

// Makes a light or a sign flicker: at random moments its alpha jumps to a random share of the
// authored one.
class FlickerSprite : public engine::Component {
 public:
  float minIntensity = 0.0f;  // 0..1 of the authored alpha
  float maxIntensity = 1.0f;
  float frequency = 1.0f;  // 0..2: the longest wait between changes, seconds

  // The sprite (or vector shape) on the object.
  engine::Ref<engine::Renderer> sprite;
  float startAlpha = 1.0f;
  float lastUpdate = 0.0f;
  float currentFrequency = 0.0f;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Update() override;

 private:
  engine::ColorTarget* colorTarget() const;
  float randomBetween(float a, float b);

  std::mt19937 random_{std::random_device{}()};
};
