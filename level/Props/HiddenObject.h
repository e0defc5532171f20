#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class ParticleSystem;
}

// A prop that pops into or out of existence when a switch says so: it grows from nothing with a
// puff of particles, or shrinks away and is gone.
class HiddenObject : public engine::Component {
 public:
  static constexpr int k_AppearEffect = 6;  // the level effect it puffs with
  static constexpr float k_RevealDelaySeconds = 0.1f;
  static constexpr float k_ScaleSeconds = 0.5f;

  bool startHidden = true;
  std::string revealSound = "event:/Props/HiddenObjectReveal";

  engine::Vector3 initialScale{1.0f, 1.0f, 1.0f};
  engine::Ref<engine::ParticleSystem> appearParticles;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<HiddenObject>& ops);
  void Start() override;

  void Reveal();
  void Hide();
  void Toggle();

 private:
  // Once, when the scene starts or at the first call that comes earlier.
  void setUp(bool applyStartState);
  void playEffects();

  bool setUp_ = false;
};
