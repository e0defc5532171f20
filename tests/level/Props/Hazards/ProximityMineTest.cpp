/*
 * Takes a proximity mine from armed through its countdown to the blast and back to armed. The hero
 * coming near, or a direct call to ActivateProximityMine, starts a 1.2 s countdown in which the
 * top springs up and the radius indicator grows. The blast then kills what has health within reach
 * and switches the mine off. A mine without a moving top behaves as a sea mine and explodes when
 * bumped. The tests also reset, re-enable or destroy the mine to show that no stale countdown ends
 * in a blast.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "flow/Managers/GameManager.h"
#include "level/Props/Hazards/ProximityMine.h"
#include "tests/level/Props/Hazards/HazardTestScene.h"

using hazard_test::HazardScene;

namespace {

ProximityMine* PlaceMine(HazardScene& level, const char* tpl, engine::Vector2 at) {
  return level.Place(tpl, at)->GetComponent<ProximityMine>();
}

TEST(ProximityMineTest, ANearbyHeroStartsTheCountdownAndTheBlastComesAtItsEnd) {
  HazardScene level({-40.0f, 0.0f});
  ProximityMine* mine = PlaceMine(level, "templates/Level/ProximityMine.json", {0.0f, 0.0f});
  level.Frames(1);
  EXPECT_FALSE(mine->isActivated);
  EXPECT_EQ(mine->explodeRadiusIndicator->transform().localScale().x, 0.0f) << "armed: the blast radius is hidden";

  level.MoveHero({1.5f, 0.0f});
  level.Frames(2);
  EXPECT_TRUE(mine->isActivated);
  level.Seconds(0.6f);
  engine::GameObject* top = mine->movingTop.get();
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(top->transform().localPosition().y, 1.33f, 0.05f) << "the top has sprung up after 0.5 s";
  EXPECT_GT(mine->explodeRadiusIndicator->transform().localScale().x, 0.5f) << "the radius grows over the countdown";
  EXPECT_TRUE(level.health->isAlive()) << "0.6 s of a 1.2 s countdown";

  // Brings the time since activation to at least 1.3 s, past the 1.2 s countdown.
  level.Seconds(0.7f);
  EXPECT_FALSE(level.health->isAlive());
  EXPECT_EQ(level.nameAtDeath.value_or("<none>"), "ProxMine");
  EXPECT_TRUE(mine->explodeParticles->isPlaying());
  EXPECT_EQ(mine->gameObject().layer(), Constants::IGNORE_RAYCAST_LAYER) << "exploded: off, on layer 2";
  EXPECT_FALSE(mine->collide->enabled());
  EXPECT_FALSE(top->activeSelf());
}

TEST(ProximityMineTest, EverythingWithHealthInTheBlastDiesAndWhatLiesOutsideLives) {
  HazardScene level({-40.0f, 0.0f});
  ProximityMine* mine = PlaceMine(level, "templates/Level/ProximityMine.json", {0.0f, 0.0f});
  Health* near = level.Victim({2.0f, 0.3f}, "near");
  Health* far = level.Victim({0.0f, 8.0f}, "far");
  level.Frames(1);
  // Called directly because the hero is 40 units away and would not set the mine off.
  mine->ActivateProximityMine();
  level.Seconds(1.4f);
  EXPECT_FALSE(near->isAlive());
  EXPECT_TRUE(far->isAlive());
  EXPECT_FALSE(level.manager->LastDeathHazard.has_value()) << "no hero died";
}

TEST(ProximityMineTest, AMineWithoutATopIsASeaMineAndBumpingItSetsItOffAtOnce) {
  HazardScene level({-40.0f, 0.0f});
  ProximityMine* mine = PlaceMine(level, "templates/Level/SeaMine.json", {0.0f, 0.0f});
  // The name follows from the missing top and not from the template, as the zero-countdown test
  // also shows.
  EXPECT_EQ(mine->HazardName(), "SeaMine");
  level.Frames(1);
  level.MoveHero({1.1f, 0.0f});
  // A few hundredths of a second, far too short for a countdown to have run out.
  level.Frames(2);
  EXPECT_FALSE(level.health->isAlive()) << "a bump explodes it with no countdown";
  EXPECT_EQ(level.nameAtDeath.value_or("<none>"), "SeaMine");
}

TEST(ProximityMineTest, EnablingOrResettingReArmsAnExplodedMine) {
  HazardScene level({-40.0f, 0.0f});
  ProximityMine* mine = PlaceMine(level, "templates/Level/ProximityMine.json", {0.0f, 0.0f});
  level.Frames(1);
  mine->ActivateProximityMine();
  level.Seconds(1.4f);
  ASSERT_EQ(mine->gameObject().layer(), Constants::IGNORE_RAYCAST_LAYER);

  // Disabling and enabling must undo what the blast changed: the layer, the collider, the hidden
  // top and its height, and the indicator's scale.
  mine->SetEnabled(false);
  mine->SetEnabled(true);
  EXPECT_FALSE(mine->isActivated);
  EXPECT_EQ(mine->gameObject().layer(), Constants::HAZARD_TRIGGER_LAYER);
  EXPECT_TRUE(mine->collide->enabled());
  EXPECT_TRUE(mine->movingTop->activeSelf());
  EXPECT_EQ(mine->movingTop->transform().localPosition().y, mine->startingTopPosition.y);
  EXPECT_EQ(mine->explodeRadiusIndicator->transform().localScale().x, 0.0f);

  mine->ActivateProximityMine();
  level.Seconds(0.4f);
  mine->ResetProximityMine();  // mid-countdown: back to armed, and no blast follows
  // The cancelled countdown had 0.8 s left, so a blast that was still pending would fall inside
  // this wait.
  level.Seconds(1.5f);
  EXPECT_FALSE(mine->isActivated);
  // An explosion moves the mine to the ignore-raycast layer, so finding it on the hazard layer
  // shows that none took place.
  EXPECT_EQ(mine->gameObject().layer(), Constants::HAZARD_TRIGGER_LAYER);
}

TEST(ProximityMineTest, AZeroCountdownExplodesAtOnceWithoutDividing) {
  HazardScene level({-40.0f, 0.0f});
  ProximityMine* mine = PlaceMine(level, "templates/Level/ProximityMine.json", {0.0f, 0.0f});
  mine->countdownTime = 0.0f;
  mine->movingTop = nullptr;  // no top to spring up, so nothing lengthens the countdown
  level.Frames(1);
  level.MoveHero({1.0f, 0.0f});
  level.Frames(3);
  EXPECT_FALSE(level.health->isAlive());
  // Taking the top away turned this mine into a sea mine, so that is the name recorded even though
  // it came from the proximity mine template.
  EXPECT_EQ(level.nameAtDeath.value_or("<none>"), "SeaMine");
  // Growth measured as a share of a zero countdown would divide by zero and leave a scale that is
  // not finite.
  EXPECT_TRUE(std::isfinite(mine->explodeRadiusIndicator->transform().localScale().x));
}

TEST(ProximityMineTest, AMineDestroyedDuringItsCountdownNeverExplodes) {
  HazardScene level({-40.0f, 0.0f});
  ProximityMine* mine = PlaceMine(level, "templates/Level/ProximityMine.json", {0.0f, 0.0f});
  // Nearer than the victim at x = 2 that dies in the blast test, so a blast here would kill it.
  Health* victim = level.Victim({1.0f, 0.3f});
  level.Frames(1);
  mine->ActivateProximityMine();
  level.Seconds(0.3f);
  engine::World::Destroy(&mine->gameObject());
  // Passes the moment when the 1.2 s countdown would have ended.
  level.Seconds(1.5f);
  EXPECT_TRUE(victim->isAlive()) << "its countdown died with it";
}

}  // namespace
