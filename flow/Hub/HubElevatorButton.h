#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "flow/Hub/ILevelUnlock.h"
#include "level/Props/Switches/AnchorSwitch.h"

namespace engine {
class ParticleSystem;
class ShapeRenderer;
class Text;
}  // namespace engine

// A call button of the hub elevator: an anchor switch that sends the car to its floor. Locked
// until its world is reached, and disabled (grey) while locked or while the car is at its floor.
class HubElevatorButton : public AnchorSwitch, public ILevelUnlock {
 public:
  engine::Ref<engine::Text> screenText;  // the floor label, shown only while unlocked
  std::string worldUnlockSound;
  bool locked = true;
  engine::Ref<engine::ShapeRenderer> topSprite;
  engine::Ref<engine::ShapeRenderer> bottomSprite;
  engine::Ref<engine::ParticleSystem> unlockParticles;
  engine::Color offColor{0.5f, 0.5f, 0.5f, 1.0f};

  HubElevatorButton();

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetLocked(bool isLocked) override;
  void PlayCinematicAnimation() override;
  engine::Transform& GetCinematicTarget() override;
  float GetHoldDuration() override;

 private:
  void tint(engine::Color color);
};
