/*
 * Finds the bot's skeleton in Awake and plays named animations on it when asked. The play methods
 * do nothing to the figure while it has no skeleton or animation state, so they can be called
 * regardless.
 */
#include "level/CreditsBot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"

void CreditsBot::Fields(engine::FieldIO& /*io*/) {}

void CreditsBot::Awake() {
  skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true);
  if (!skeleton) return;
  skeleton->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  sortingGroup = skeleton->GetComponent<engine::SkeletonRenderer>();
}

void CreditsBot::StartPluginAnim() {
  if (!skeleton || !skeleton->state()) return;
  skeleton->state()->SetAnimation(0, "Plugin_Start", false);
  // Queued behind the start animation on the same track, so the loop takes over when that ends.
  skeleton->state()->AddAnimation(0, "Plugin_Loop", true, 0.0f);
}

void CreditsBot::PlayPluginLoopAnim() {
  if (skeleton && skeleton->state()) skeleton->state()->SetAnimation(0, "Plugin_Loop", true);
}

std::string CreditsBot::PlayRandomCelebrateAnim() {
  // The distribution includes both ends, hence size minus one: four names give 0 to 3.
  const auto pick = std::uniform_int_distribution<std::size_t>(0, celebrateAnims.size() - 1)(random_);
  const std::string name = celebrateAnims[pick];
  if (skeleton && skeleton->state()) skeleton->state()->SetAnimation(0, name, true);
  return name;
}

ENGINE_REGISTER_COMPONENT(CreditsBot);
