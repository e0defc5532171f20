/*
 * Switches the lights of a door's rack by bot index and lets the rack stand in the unlock queue as
 * the door's bot animation: playback and hold time are passed on to the parent door, while the
 * camera target is the rack itself.
 */
#include "flow/Hub/LevelDisplayRobotHolder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/render/ShapeRenderer.h"
#include "flow/Hub/LevelDisplay.h"

ENGINE_REGISTER_COMPONENT(LevelDisplayRobotHolder);

void LevelDisplayRobotHolder::Fields(engine::FieldIO& io) {
  io.Field("parentLevelDisplay", parentLevelDisplay);
  io.Field("switchSprites", switchSprites);
}

// Lights start dark whatever state they were set up in, until SetLight turns one on.
void LevelDisplayRobotHolder::Awake() {
  if (!parentLevelDisplay) parentLevelDisplay = GetComponentInParent<LevelDisplay>();
  for (const engine::Ref<engine::ShapeRenderer>& light : switchSprites) {
    if (engine::ShapeRenderer* renderer = light.get()) renderer->SetEnabled(false);
  }
}

// An index outside the list and an empty slot both give null, which IsLightOn reads as off and
// SetLight ignores.
engine::ShapeRenderer* LevelDisplayRobotHolder::Light(int botIndex) const {
  if (botIndex < 0 || botIndex >= static_cast<int>(switchSprites.size())) return nullptr;
  return switchSprites[static_cast<std::size_t>(botIndex)].get();
}

bool LevelDisplayRobotHolder::IsLightOn(int botIndex) const {
  const engine::ShapeRenderer* light = Light(botIndex);
  return light && light->enabled();
}

void LevelDisplayRobotHolder::SetLight(int botIndex, bool on) {
  if (engine::ShapeRenderer* light = Light(botIndex)) light->SetEnabled(on);
}

void LevelDisplayRobotHolder::SetLocked(bool /*isLocked*/) {}

void LevelDisplayRobotHolder::PlayCinematicAnimation() {
  if (LevelDisplay* door = parentLevelDisplay.get()) door->PlayBotUnlockAnim();
}

engine::Transform& LevelDisplayRobotHolder::GetCinematicTarget() { return transform(); }

float LevelDisplayRobotHolder::GetHoldDuration() {
  if (LevelDisplay* door = parentLevelDisplay.get()) return door->GetRobotUnlockHoldDuration();
  return 0.15f * static_cast<float>(robots.size()) + 2.0f;
}
