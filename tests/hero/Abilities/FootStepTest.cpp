/*
 * Sends footstep events to a test hero and counts the dust particles of each ground material.
 * FootStepScene places the hero on a box and raises the skeleton event by hand; FootStep then
 * settles the material and emits from the particle system kept for it. The material found last is
 * remembered, so the order of the steps within a test matters.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonEvent.h"
#include "engine/skeleton/TrackEntry.h"
#include "hero/Abilities/FootStep.h"
#include "hero/Materials/Grass.h"
#include "hero/Materials/Metal.h"
#include "tests/hero/HeroTestScene.h"

using hero_test::HeroScene;

namespace {

// The hero's footsteps on the ground under it; the step event is sent as the skeleton would.
struct FootStepScene : HeroScene {
  FootStep* steps = nullptr;
  FootStepScene() : HeroScene({0.0f, 0.05f}) { steps = object->GetComponentInChildren<FootStep>(true); }
  void Step(const char* name = FootStep::FOOTSTEP_EVENT) {
    engine::TrackEntry entry;
    engine::SkeletonEvent event;
    event.name = name;
    hero->animationState()->Event.Invoke(entry, event);
  }
  // Particles now alive for one material, or -1 when it has no entry or no particle system, which
  // keeps a missing system apart from one that has emitted nothing.
  int Dust(AMaterial::Kind kind) const {
    for (const auto& [k, particles] : steps->materialMap) {
      if (k == kind) return particles ? particles->particleCount() : -1;
    }
    return -1;
  }
  void StandOn(engine::Vector2 at) {
    hero->TeleportToPosition({at.x, at.y, 0.0f});
    // Gives the controller a few frames to find the new ground before a step is sent.
    Frames(3);
  }
};

}  // namespace

TEST(FootStep, MakesOneDustCopyPerMaterialStartingOnDirt) {
  FootStepScene s;
  ASSERT_NE(s.steps, nullptr);
  ASSERT_EQ(s.steps->materialMap.size(), 6u);
  // The map must be in the order of the enum, with a particle system for each kind.
  for (int i = 0; i < AMaterial::KIND_COUNT; ++i) {
    EXPECT_EQ(static_cast<int>(s.steps->materialMap[i].first), i);
    EXPECT_TRUE(s.steps->materialMap[i].second);
  }
  EXPECT_EQ(s.steps->currentKind(), AMaterial::Kind::Dirt);
}

TEST(FootStep, TheLastMarkedGroundCarriesOverUnmarkedGround) {
  FootStepScene s;
  // The tops of all three boxes lie at y = 0 and gaps of two units separate them: x from -2 to 2,
  // 4 to 8 and 10 to 14.
  s.Box("grass", {0.0f, -0.5f}, {4.0f, 1.0f})->gameObject().AddComponent<Grass>();
  s.Box("plain", {6.0f, -0.5f}, {4.0f, 1.0f});
  s.Box("metal", {12.0f, -0.5f}, {4.0f, 1.0f})->gameObject().AddComponent<Metal>();
  s.StandOn({0.0f, 0.05f});
  ASSERT_TRUE(s.hero->IsGrounded());
  s.Step();
  EXPECT_EQ(s.steps->currentKind(), AMaterial::Kind::Grass);
  EXPECT_EQ(s.Dust(AMaterial::Kind::Grass), 1);
  s.StandOn({6.0f, 0.05f});
  s.Step();
  // The plain box has no material component, so Grass stays current and its count rises from 1 to
  // 2.
  EXPECT_EQ(s.steps->currentKind(), AMaterial::Kind::Grass);
  EXPECT_EQ(s.Dust(AMaterial::Kind::Grass), 2);
  s.StandOn({12.0f, 0.05f});
  s.Step();
  EXPECT_EQ(s.steps->currentKind(), AMaterial::Kind::Metal);
  EXPECT_EQ(s.Dust(AMaterial::Kind::Metal), 1);
  EXPECT_EQ(s.Dust(AMaterial::Kind::Dirt), 0);
}

TEST(FootStep, OnlyFootstepEventsOnTheGroundCount) {
  FootStepScene s;
  s.Box("grass", {0.0f, -0.5f}, {4.0f, 1.0f})->gameObject().AddComponent<Grass>();
  s.StandOn({0.0f, 0.05f});
  s.Step("projectile");
  EXPECT_EQ(s.Dust(AMaterial::Kind::Dirt) + s.Dust(AMaterial::Kind::Grass), 0);
  s.hero->TeleportToPosition({30.0f, 10.0f, 0.0f});
  s.hero->controller()->ForceNotGrounded();
  s.Frames(2);
  ASSERT_FALSE(s.hero->IsGrounded());
  s.Step();
  // In the air the step neither emits nor looks up a material, so the starting Dirt is unchanged
  // although the hero stood on grass before.
  EXPECT_EQ(s.steps->currentKind(), AMaterial::Kind::Dirt);
  EXPECT_EQ(s.Dust(AMaterial::Kind::Dirt), 0);
}

TEST(FootStep, TheMultiplierScalesTheDust) {
  FootStepScene s;
  s.Floor();
  s.StandOn({0.0f, 0.05f});
  s.steps->particleMultiplier = 3;
  s.Step();
  // One step with a multiplier of 3 gives three particles where the other tests get one.
  EXPECT_EQ(s.Dust(AMaterial::Kind::Dirt), 3);
}
