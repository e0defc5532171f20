/*
 * Drives a launcher that keeps a small pool of shots and lets them out one at a time on request.
 * FireProjectile(true) takes the next pool slot, holds that shot at the muzzle while it grows for
 * half a second, then fires it and raises numberFired; that counter also decides the slot and
 * whether the limit is reached. PlaceLauncher builds the launcher through a scene document, and
 * FireAndRelease runs one whole request. One step has to pass after placing before the tests read
 * the pool or ask for a shot.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "level/Props/Projectile.h"
#include "level/Props/ProjectileVomit.h"
#include "tests/level/LevelTestScene.h"
#include "tests/support/CaseNames.h"

using engine::Vector2;
using level_test::LevelScene;

namespace {

constexpr const char* k_Launcher = "templates/Level/LauncherVomit.json";

// The launcher placed as a scene places it, with its fields set.
ProjectileVomit* PlaceLauncher(Vector2 at, const nlohmann::json& fields, float rotation = 0.0f) {
  // The fields travel in the document's set list and override the template's, so values such as
  // poolSize and projectileTemplate are in place when the launcher fills its pool.
  nlohmann::json object = nlohmann::json::object();
  object["name"] = "Launcher";
  object["template"] = k_Launcher;
  object["position"] = nlohmann::json::array({at.x, at.y});
  object["rotation"] = rotation;
  object["set"] = nlohmann::json::array();
  object["set"].push_back({{"component", "ProjectileVomit"}, {"fields", fields}});
  nlohmann::json document = nlohmann::json::object();
  document["objects"] = nlohmann::json::array();
  document["objects"].push_back(object);
  const std::vector<engine::GameObject*> roots =
      engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), document, "launcher case");
  return roots.empty() ? nullptr : roots.front()->GetComponent<ProjectileVomit>();
}

// Asks for a shot and lets it grow out; whether it left.
bool FireAndRelease(LevelScene& s, ProjectileVomit& launcher) {
  // numberFired goes up when a shot leaves, so a refused request gives false. The 0.6 s wait
  // outlasts the 0.5 s of growth, which means the launcher is ready again when this returns.
  const int before = launcher.numberFired;
  launcher.FireProjectile(true);
  s.Seconds(0.6f);
  return launcher.numberFired > before;
}

TEST(ProjectileVomitTest, AShotGrowsAtTheMuzzleAndLeavesAlongItsUpDirection) {
  LevelScene s({-30.0f, 0.0f});
  ProjectileVomit* launcher = PlaceLauncher({0.0f, 0.0f}, nlohmann::json::object(), -90.0f);
  ASSERT_NE(launcher, nullptr);
  s.Frames(1);
  ASSERT_EQ(launcher->pool.size(), 2u);
  const Vector2 muzzle = launcher->firePosition->transform().position().xy();
  // A turn of -90 degrees carries the muzzle from one unit above the launcher to one unit right of
  // it.
  EXPECT_NEAR(muzzle.x, 1.0f, 1e-4f) << "turned to the right";

  launcher->FireProjectile(true);
  Projectile* shot = launcher->currentProjectile.get();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->gameObject().activeSelf());
  EXPECT_FALSE(shot->isFired);
  for (engine::Collider2D* own : {launcher->allColliders.front().get()}) {
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(*own, *shot->collide)) << "it never bursts on its launcher";
  }
  float lastScale = -1.0f;
  for (int i = 0; i < 40; ++i) {
    s.Frames(1);
    // Once released, the shot moves off, so the checks for staying at the muzzle no longer apply.
    // The 40 steps cover 0.8 s, more than the growth needs.
    if (!launcher->isFiring) break;
    const float scale = shot->transform().localScale().x;
    EXPECT_GT(scale, lastScale);
    EXPECT_LE(scale, 1.0f);
    lastScale = scale;
    EXPECT_NEAR(shot->transform().position().x, muzzle.x, 1e-4f);
  }
  EXPECT_FALSE(launcher->isFiring);
  // The release falls on a whole 0.02 s step, so the timer may pass 0.5 by up to one step.
  EXPECT_NEAR(launcher->firingTimer, 0.5f, 0.021f);
  EXPECT_TRUE(shot->isFired);
  EXPECT_EQ(launcher->numberFired, 1);
  EXPECT_FLOAT_EQ(shot->moveSpeed, 6.0f);
  EXPECT_FLOAT_EQ(shot->maxLifetime, 8.0f);
  EXPECT_TRUE(launcher->fireParticles->isPlaying());
  s.Seconds(1.0f);
  EXPECT_NEAR(shot->transform().position().x, muzzle.x + 6.0f, 0.3f);
  EXPECT_NEAR(shot->transform().position().y, muzzle.y, 1e-3f);
}

TEST(ProjectileVomitTest, ARequestWhileAShotGrowsOrAFalseSignalDoesNothing) {
  LevelScene s({-30.0f, 0.0f});
  ProjectileVomit* launcher = PlaceLauncher({0.0f, 0.0f}, nlohmann::json::object());
  ASSERT_NE(launcher, nullptr);
  s.Frames(1);
  launcher->FireProjectile(false);
  EXPECT_FALSE(launcher->isFiring);
  launcher->FireProjectile(true);
  s.Frames(5);
  const float grown = launcher->firingTimer;
  launcher->FireProjectile(true);
  EXPECT_FLOAT_EQ(launcher->firingTimer, grown) << "no restart and no queue";
  s.Seconds(1.0f);
  // The first shot leaves at about 0.5 s; a queued one would follow at about 1.0 s, inside the 1.1
  // s run here, and make this 2.
  EXPECT_EQ(launcher->numberFired, 1);
}

struct LimitCase {
  const char* name;
  int numberToFire;
  int requests;
  int released;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ProjectileVomitLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ProjectileVomitLimit, ALimitedLauncherFiresOneShotMoreThanItsLimitAndThenStops) {
  const LimitCase& c = GetParam();
  LevelScene s({-30.0f, 0.0f});
  ProjectileVomit* launcher = PlaceLauncher({0.0f, 0.0f}, {{"numberToFire", c.numberToFire}});
  ASSERT_NE(launcher, nullptr);
  s.Frames(1);
  int released = 0;
  // With a limit of 3, requests go through while numberFired is 0, 1, 2 and 3, and the fifth finds
  // it at 4 and is refused. That is why a limit of 0 still lets one shot out; -1 means no limit.
  for (int i = 0; i < c.requests; ++i) released += FireAndRelease(s, *launcher) ? 1 : 0;
  EXPECT_EQ(released, c.released);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectileVomitLimit,
                         ::testing::Values(LimitCase{"minus one never stops", -1, 12, 12},
                                           LimitCase{"zero fires one", 0, 5, 1},
                                           LimitCase{"three fires four", 3, 8, 4}),
                         testsupport::NameOfCase{});

TEST(ProjectileVomitTest, WithAPoolOfTwoTheThirdShotTakesBackTheFirstMidFlight) {
  LevelScene s({-30.0f, 0.0f});
  // A life of 20 s far outlasts the 1.2 s that two shots take, so the first is still in the air
  // when its slot comes round again.
  ProjectileVomit* launcher = PlaceLauncher({0.0f, 0.0f}, {{"projectileLifetime", 20.0f}});
  ASSERT_NE(launcher, nullptr);
  s.Frames(1);
  Projectile* first = launcher->pool[0].get();
  ASSERT_TRUE(FireAndRelease(s, *launcher));
  ASSERT_TRUE(FireAndRelease(s, *launcher));
  EXPECT_TRUE(first->isFired);
  const float flownTo = first->transform().position().y;
  EXPECT_GT(flownTo, 3.0f);
  launcher->FireProjectile(true);
  EXPECT_EQ(launcher->currentProjectile.get(), first);
  EXPECT_FALSE(first->isFired) << "reclaimed";
  EXPECT_LT(first->transform().position().y, 1.5f) << "back at the muzzle";
}

struct PoolCase {
  const char* name;
  int poolSize;
  std::size_t pooled;
};
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

class ProjectileVomitPool : public ::testing::TestWithParam<PoolCase> {};

TEST_P(ProjectileVomitPool, APoolSizeBelowOneKeepsOneShotAndStillFires) {
  const PoolCase& c = GetParam();
  engine::LogCapture log;
  LevelScene s({-30.0f, 0.0f});
  ProjectileVomit* launcher = PlaceLauncher({0.0f, 0.0f}, {{"poolSize", c.poolSize}});
  ASSERT_NE(launcher, nullptr);
  s.Frames(1);
  EXPECT_EQ(launcher->pool.size(), c.pooled);
  EXPECT_TRUE(FireAndRelease(s, *launcher));
  EXPECT_TRUE(FireAndRelease(s, *launcher));
  if (c.poolSize < 1) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "pool size")) << "the authoring slip is named";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectileVomitPool,
                         ::testing::Values(PoolCase{"zero", 0, 1}, PoolCase{"negative", -4, 1},
                                           PoolCase{"one", 1, 1}, PoolCase{"three", 3, 3}),
                         testsupport::NameOfCase{});

TEST(ProjectileVomitTest, ANewSpeedAppliesToTheShotsFiredAfterIt) {
  LevelScene s({-30.0f, 0.0f});
  ProjectileVomit* launcher = PlaceLauncher({0.0f, 0.0f}, nlohmann::json::object());
  ASSERT_NE(launcher, nullptr);
  s.Frames(1);
  ASSERT_TRUE(FireAndRelease(s, *launcher));
  launcher->SetProjectileSpeed(11.0f);
  // The speed is handed to a shot when it is fired, so the one already in the air keeps 6; the
  // next request uses slot 1 and gets 11.
  EXPECT_FLOAT_EQ(launcher->pool[0]->moveSpeed, 6.0f);
  ASSERT_TRUE(FireAndRelease(s, *launcher));
  EXPECT_FLOAT_EQ(launcher->pool[1]->moveSpeed, 11.0f);
}

TEST(ProjectileVomitTest, AShotDestroyedWhileTheLauncherHoldsItIsLetGoOfSafely) {
  engine::LogCapture log;
  LevelScene s({-30.0f, 0.0f});
  ProjectileVomit* launcher = PlaceLauncher({0.0f, 0.0f}, nlohmann::json::object());
  ASSERT_NE(launcher, nullptr);
  s.Frames(1);
  // Destroyed while it grows.
  launcher->FireProjectile(true);
  engine::World::Destroy(&launcher->currentProjectile->gameObject());
  s.Frames(2);
  EXPECT_FALSE(launcher->isFiring);
  // A shot lost during growth doesn't count as fired, so the next request comes back to the same,
  // now empty, slot.
  EXPECT_EQ(launcher->numberFired, 0);
  // Its pool slot comes round again: the launcher says so and waits.
  launcher->FireProjectile(true);
  EXPECT_FALSE(launcher->isFiring);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "pooled shot is gone"));
  // The other slot still works.
  launcher->numberFired = 1;
  EXPECT_TRUE(FireAndRelease(s, *launcher));
}

TEST(ProjectileVomitTest, ADestroyedLauncherTakesItsShotsWithIt) {
  LevelScene s({-30.0f, 0.0f});
  ProjectileVomit* launcher = PlaceLauncher({0.0f, 0.0f}, nlohmann::json::object());
  ASSERT_NE(launcher, nullptr);
  s.Frames(1);
  ASSERT_TRUE(FireAndRelease(s, *launcher));
  // Copied before the launcher goes, because its own list is destroyed with it.
  const std::vector<engine::Ref<Projectile>> shots = launcher->pool;
  engine::World::Destroy(&launcher->gameObject());
  s.Frames(2);
  for (const engine::Ref<Projectile>& shot : shots) EXPECT_EQ(shot.get(), nullptr);
}

TEST(ProjectileVomitTest, WithoutATemplateItSaysSoAndNeverFires) {
  engine::LogCapture log;
  LevelScene s({-30.0f, 0.0f});
  // The null overrides the template's own entry, which leaves nothing to fill the pool with. A
  // request must then be ignored and not index into the empty pool.
  ProjectileVomit* launcher = PlaceLauncher({0.0f, 0.0f}, {{"projectileTemplate", nullptr}});
  ASSERT_NE(launcher, nullptr);
  s.Frames(1);
  EXPECT_TRUE(launcher->pool.empty());
  launcher->FireProjectile(true);
  EXPECT_FALSE(launcher->isFiring);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no projectile template"));
}

}  // namespace
