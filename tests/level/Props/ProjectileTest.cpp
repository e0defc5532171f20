/*
 * Fires a shot built from its template in a small simulated level and checks its flight, its burst
 * and what is left afterwards. MakeShot places the shot and marks it as pooled; Fire then sets
 * position, direction, speed and life, and stepping the scene moves it until its life runs out or
 * something stops it. A pooled shot becomes inactive again after its burst, while one without a
 * pool is destroyed. Tests that don't need the hero put it at x = -30, out of the way.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "level/Props/Projectile.h"
#include "tests/level/LevelTestScene.h"
#include "tests/support/CaseNames.h"

using engine::Vector2;
using level_test::LevelScene;

namespace {

constexpr const char* k_Shot = "templates/Level/ShotMagmaBlob.json";

// A shot kept as a launcher keeps its pool's shots.
Projectile* MakeShot(LevelScene& s, Vector2 at = {0.0f, 0.0f}) {
  engine::GameObject* object = s.Place(k_Shot, at);
  Projectile* shot = object ? object->GetComponent<Projectile>() : nullptr;
  // A pooled shot survives its burst as an inactive object, so tests can still read its fields;
  // without the flag the object would be destroyed. A failed placement comes back as null, which
  // the callers assert on before use.
  if (shot) shot->isPooled = true;
  return shot;
}

Vector2 At(const Projectile& shot) { return shot.transform().position().xy(); }

TEST(ProjectileTest, MadeItWaitsOutOfPlayWithItsBurstReady) {
  LevelScene s({-30.0f, 0.0f});
  Projectile* shot = MakeShot(s);
  ASSERT_NE(shot, nullptr);
  EXPECT_FALSE(shot->gameObject().activeSelf());
  EXPECT_FALSE(shot->enabled());
  EXPECT_FALSE(shot->isFired);
  EXPECT_FLOAT_EQ(shot->lifetimeTimer, 5.0f);
  EXPECT_EQ(shot->hazardName, Constants::HAZARD_LAVA_BLOB) << "its sprite's name";
  ASSERT_NE(shot->destroyParticlesInstance.get(), nullptr);
  EXPECT_EQ(shot->destroyParticlesInstance->transform().parent(), nullptr) << "free in the scene";
}

TEST(ProjectileTest, FiredItComesIntoPlayAndFliesStraightAtItsSpeedForTheWholeLifeItWasGiven) {
  LevelScene s({-30.0f, 0.0f});
  Projectile* shot = MakeShot(s);
  ASSERT_NE(shot, nullptr);
  // Never activated first, as an attack fires it; and a life longer than the template's 5 s.
  shot->Fire({0.0f, 5.0f, 0.0f}, {3.0f, 4.0f}, 10.0f, 8.0f);
  EXPECT_TRUE(shot->gameObject().activeSelf());
  EXPECT_TRUE(shot->isFired);
  EXPECT_FLOAT_EQ(shot->maxLifetime, 8.0f);
  EXPECT_EQ(shot->rigid->bodyType(), engine::Rigidbody2D::BodyType::Dynamic);
  EXPECT_TRUE(shot->collide->enabled());
  EXPECT_TRUE(shot->ambientParticles->isPlaying());
  s.Seconds(1.0f);
  // The direction (3, 4) has length 5 and is scaled to (0.6, 0.8), so a speed of 10 gives 6 units
  // across and 8 up in one second.
  EXPECT_NEAR(At(*shot).x, 6.0f, 0.25f);
  EXPECT_NEAR(At(*shot).y, 5.0f + 8.0f, 0.25f);

  // This makes 7.5 s in all, past the template's 5 s but short of the 8 s given to Fire; the next
  // 0.6 s brings it to 8.1 s.
  s.Seconds(6.5f);
  EXPECT_TRUE(shot->isFired) << "still flying past the template's five seconds";
  s.Seconds(0.6f);
  EXPECT_FALSE(shot->isFired);
  EXPECT_FALSE(shot->gameObject().activeSelf());
  EXPECT_EQ(shot->rigid->bodyType(), engine::Rigidbody2D::BodyType::Kinematic);
  EXPECT_FALSE(shot->collide->enabled());
  EXPECT_GT(shot->destroyParticlesInstance->particleCount(), 0) << "it burst";
}

struct LifeCase {
  const char* name;
  Vector2 direction;
  float lifetime;
  float burstsBy;  // seconds
};
void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

class ProjectileLife : public ::testing::TestWithParam<LifeCase> {};

TEST_P(ProjectileLife, ItBurstsWhenItsLifeRunsOutAndNeverMovesWithoutADirection) {
  const LifeCase& c = GetParam();
  LevelScene s({-30.0f, 0.0f});
  Projectile* shot = MakeShot(s);
  ASSERT_NE(shot, nullptr);
  shot->Fire({0.0f, 5.0f, 0.0f}, c.direction, 6.0f, c.lifetime);
  // A life of 2 s is checked at 1.9 s, still flying, and at 2.05 s, burst. Lives of zero or less
  // have no moment before the burst to look at, so they only get the 0.15 s below.
  if (c.burstsBy > 0.1f) {
    s.Seconds(c.burstsBy - 0.1f);
    EXPECT_TRUE(shot->isFired);
    // Covers the 1e-6 direction as well as zero: its squared length is 1e-12, under the limit, so
    // the shot must hold its place and not be scaled up to full speed.
    if (c.direction.sqrMagnitude() < 1e-10f) {
      EXPECT_NEAR(At(*shot).x, 0.0f, 1e-4f);
      EXPECT_NEAR(At(*shot).y, 5.0f, 1e-4f);
    }
  }
  s.Seconds(0.15f);
  EXPECT_FALSE(shot->isFired);
  EXPECT_FALSE(shot->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectileLife,
                         ::testing::Values(LifeCase{"no direction stays put for its life", {0, 0}, 2.0f, 2.0f},
                                           LifeCase{"a direction of no length is none", {1e-6f, 0}, 1.0f, 1.0f},
                                           LifeCase{"a life of zero bursts at its first step", {1, 0}, 0.0f, 0.0f},
                                           LifeCase{"a negative life bursts at its first step", {1, 0}, -3.0f, 0.0f}),
                         testsupport::NameOfCase{});

TEST(ProjectileTest, ItKillsTheHeroItTouchesUnderItsSpritesNameAndBursts) {
  LevelScene s({4.0f, 5.0f});
  Projectile* shot = MakeShot(s);
  ASSERT_NE(shot, nullptr);
  shot->Fire({0.0f, 5.0f, 0.0f}, {1.0f, 0.0f}, 8.0f, 8.0f);
  s.Seconds(1.0f);
  EXPECT_FALSE(s.health->isAlive());
  ASSERT_TRUE(s.manager->LastDeathHazard.has_value());
  EXPECT_EQ(*s.manager->LastDeathHazard, Constants::HAZARD_LAVA_BLOB);
  EXPECT_FALSE(shot->isFired);
}

TEST(ProjectileTest, AnythingElseItTouchesMakesItBurstUnharmed) {
  LevelScene s({-30.0f, 0.0f});
  engine::BoxCollider2D* wall = s.scene.Box("wall", {4.0f, 5.0f}, {1.0f, 4.0f});
  wall->gameObject().SetLayer(11);
  Projectile* shot = MakeShot(s);
  ASSERT_NE(shot, nullptr);
  shot->Fire({0.0f, 5.0f, 0.0f}, {1.0f, 0.0f}, 8.0f, 8.0f);
  s.Seconds(1.0f);
  EXPECT_FALSE(shot->isFired);
  EXPECT_TRUE(s.health->isAlive());
  EXPECT_FALSE(s.manager->LastDeathHazard.has_value());
  // The wall's near face is at x = 3.5; a shot that went through would be at about 8 by now.
  EXPECT_LT(At(*shot).x, 4.0f);
}

TEST(ProjectileTest, OnTheHookItSparksAtMostEveryThreeTenthsOfASecondAndFliesOn) {
  LevelScene s({-30.0f, 0.0f});
  s.Seconds(1.0f);  // the first spark needs 0.3 s of game time behind it
  // A long stretch of hook, lying across the shot's path.
  engine::BoxCollider2D* hook = s.scene.Box("hook", {3.0f, 5.0f}, {4.0f, 0.2f}, true);
  hook->gameObject().SetLayer(Constants::GRAPPLEHOOK_LAYER);
  Projectile* shot = MakeShot(s);
  ASSERT_NE(shot, nullptr);
  int sparks = 0;
  int last = 0;
  shot->Fire({0.0f, 5.0f, 0.0f}, {1.0f, 0.0f}, 2.0f, 8.0f);
  // The hook goes and comes back every step, so the shot touches it again and again.
  for (int i = 0; i < 150; ++i) {
    hook->SetEnabled(i % 2 == 0);
    s.Frames(1);
    const int count = shot->destroyParticlesInstance->particleCount();
    // A rise in the particle count marks a new spark. Old particles die in between, so the count
    // is compared with the previous step and not with a running maximum.
    if (count > last) ++sparks;
    last = count;
  }
  EXPECT_TRUE(shot->isFired) << "the hook does not stop it";
  EXPECT_GT(At(*shot).x, 5.0f);
  // Three seconds along the hook: a spark at most every 0.3 s.
  EXPECT_GE(sparks, 3);
  // Three seconds hold ten gaps of 0.3 s, which allows eleven sparks when the first comes at once.
  EXPECT_LE(sparks, 11);
}

TEST(ProjectileTest, AShotOfNoPoolIsGoneOnceItHasBurstAndItsBurstPlaysOut) {
  LevelScene s({-30.0f, 0.0f});
  engine::GameObject* object = s.Place(k_Shot, {0.0f, 5.0f});
  ASSERT_NE(object, nullptr);
  auto* shot = object->GetComponent<Projectile>();
  ASSERT_NE(shot, nullptr);
  // Both references turn null when their object is destroyed, which a raw pointer can't show. The
  // burst's is copied out now, because the shot that holds it is gone by the time it is checked.
  const engine::Ref<Projectile> held(shot);
  const engine::Ref<engine::ParticleSystem> burst = shot->destroyParticlesInstance;
  shot->Fire({0.0f, 5.0f, 0.0f}, {1.0f, 0.0f}, 6.0f, 0.5f);
  s.Seconds(0.7f);
  EXPECT_EQ(held.get(), nullptr);
  ASSERT_NE(burst.get(), nullptr) << "the burst is still showing";
  EXPECT_GT(burst->particleCount(), 0);
  EXPECT_EQ(burst->stopAction, engine::ParticleSystem::StopAction::Destroy) << "and goes when it is done";
}

TEST(ProjectileTest, DestroyedItTakesItsBurstWithIt) {
  LevelScene s({-30.0f, 0.0f});
  Projectile* shot = MakeShot(s);
  ASSERT_NE(shot, nullptr);
  // The burst has no parent, so destroying the shot's object doesn't remove it through the
  // hierarchy; the shot has to do that itself.
  const engine::Ref<engine::ParticleSystem> burst = shot->destroyParticlesInstance;
  shot->Fire({0.0f, 5.0f, 0.0f}, {1.0f, 0.0f}, 8.0f, 8.0f);
  engine::World::Destroy(&shot->gameObject());
  s.Frames(2);
  EXPECT_EQ(burst.get(), nullptr);
}

}  // namespace
