#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "flow/Hub/ILevelUnlock.h"

namespace engine {
class ShapeRenderer;
}
class CreditsBot;
class LevelDisplay;

// A door's bot rack: one light per bot index and the figures of the bots rescued in its level.
// As an unlock item it is the door's bot animation.
class LevelDisplayRobotHolder : public engine::Component, public ILevelUnlock {
 public:
  static constexpr int k_LightCount = 8;

  engine::Ref<LevelDisplay> parentLevelDisplay;  // the door above it unless set
  std::vector<engine::Ref<engine::ShapeRenderer>> switchSprites;  // the lights, by bot index
  std::vector<engine::Ref<CreditsBot>> robots;                    // the figures shown

  void Fields(engine::FieldIO& io) override;
  void Awake() override;

  // Whether the light of a bot index is on; false for an index without a light.
  bool IsLightOn(int botIndex) const;
  void SetLight(int botIndex, bool on);
  // The light of a bot index, or none.
  engine::ShapeRenderer* Light(int botIndex) const;

  void SetLocked(bool isLocked) override;
  void PlayCinematicAnimation() override;
  engine::Transform& GetCinematicTarget() override;
  float GetHoldDuration() override;
};
