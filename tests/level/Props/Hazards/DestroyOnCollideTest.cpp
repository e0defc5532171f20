/*
 * Throws, hits and hooks a breakable crate to check when it takes damage and what the whip does to
 * it. CrateRoom hangs the crate above a floor with the hero far away; tests set its velocity and
 * step frames until it lands. Being hooked turns impact damage off and ties the crate to the hero,
 * and letting go turns the damage on again. Since a broken crate is destroyed, tests look at the
 * alive Ref before they use the raw pointers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "hero/Attacks/AttackData.h"
#include "level/Props/Hazards/DestroyOnCollide.h"
#include "tests/level/Props/Hazards/HazardTestScene.h"

using hazard_test::HazardScene;

namespace {

// A breakable crate of 2 health over a floor whose top is at y 0.5, the hero far away.
struct CrateRoom {
  HazardScene level{{-40.0f, 0.0f}};
  engine::GameObject* crateObject = nullptr;
  DestroyOnCollide* crate = nullptr;
  engine::Ref<engine::GameObject> alive;

  CrateRoom() {
    level.Wall({0.0f, 0.0f}, {8.0f, 1.0f});
    crateObject = level.Place("templates/Level/BreakableCrate.json", {0.0f, 3.0f});
    crate = crateObject->GetComponent<DestroyOnCollide>();
    alive = crateObject;
    level.Frames(1);
  }
  // Replaces the velocity outright, so the speed given is the one the crate starts with.
  void Throw(engine::Vector2 velocity) { crate->rigid->SetVelocity(velocity); }
};

struct ImpactCase {
  float speed;
  bool hooked;
  int damage;
};

TEST(DestroyOnCollideTest, ImpactsHurtByTheirSpeedFromTheThresholdOnAndNeverWhileHooked) {
  // The values fit one point for each 10 of speed, rounded down, from a threshold of 12: 11.9
  // gives 0, 12 gives 1, 20 gives 2 and 40 gives 4. The last case is hooked and gives 0 at a speed
  // that would otherwise hurt.
  const ImpactCase cases[] = {
      {20.0f, false, 2}, {12.0f, false, 1}, {11.9f, false, 0}, {40.0f, false, 4}, {20.0f, true, 0},
  };
  CrateRoom room;
  for (const ImpactCase& c : cases) {
    // canBreak is what the hook switches off, so setting it stands for hooking without needing a
    // hero.
    room.crate->canBreak = !c.hooked;
    EXPECT_EQ(room.crate->ImpactDamage(c.speed), c.damage) << "speed " << c.speed << (c.hooked ? " hooked" : "");
  }
}

TEST(DestroyOnCollideTest, AHardLandingBreaksTheCrateAndASoftOneOnlyBumpsIt) {
  {
    CrateRoom room;
    room.Throw({0.0f, -20.0f});
    // At 20 a second the crate moves 0.4 per frame, so it covers the 2.5 units from its centre to
    // the floor's top within seven frames.
    room.level.Frames(10);
    EXPECT_FALSE(room.alive) << "2 health against an impact of 20";
  }
  {
    CrateRoom room;
    // Just under the threshold of 12, so the landing costs no health.
    room.Throw({0.0f, -11.5f});
    room.level.Frames(10);
    ASSERT_TRUE(room.alive);
    EXPECT_EQ(room.crate->health->currentHealth(), 2);
  }
}

TEST(DestroyOnCollideTest, AHookedCrateIsNotHurtByImpactsAndBreaksAgainOnceLetGo) {
  CrateRoom room;
  room.crate->AttachWhip(*room.level.hero);
  EXPECT_TRUE(room.crate->whipAttached());
  // The same throw that breaks a free crate in the test above.
  room.Throw({0.0f, -20.0f});
  room.level.Frames(10);
  ASSERT_TRUE(room.alive);
  EXPECT_EQ(room.crate->health->currentHealth(), 2);

  room.crate->DetachWhip(*room.level.hero);
  EXPECT_TRUE(room.crate->canBreak);
  // Put back at its starting height, so the second fall differs from the first only in the hook.
  room.crateObject->transform().SetPosition({0.0f, 3.0f, 0.0f});
  room.level.Frames(1);
  room.Throw({0.0f, -20.0f});
  room.level.Frames(10);
  EXPECT_FALSE(room.alive);
}

TEST(DestroyOnCollideTest, TheHookHoldsTheCrateOnARopeOfItsLengthWhenTaken) {
  CrateRoom room;
  const engine::Vector2 grip = room.level.hero->GetStaticGrapplePoint();
  room.crate->AttachWhip(*room.level.hero);
  const engine::Vector3 at = room.crateObject->transform().position();
  // The rope's length is the distance from the hero's grapple point to the crate at the moment of
  // hooking.
  const float length = (engine::Vector2{at.x, at.y} - grip).magnitude();
  room.Throw({6.0f, 0.0f});  // straight away from the hero
  room.level.Frames(20);
  const engine::Vector3 now = room.crateObject->transform().position();
  // Unheld, the crate would travel 6 * 0.4 = 2.4 units away in 20 frames; the 0.05 only allows for
  // slack in the joint.
  EXPECT_LE((engine::Vector2{now.x, now.y} - grip).magnitude(), length + 0.05f);
}

TEST(DestroyOnCollideTest, HitsPushByTheirKnockbackOnTheSideStruckAndInertOnesAreIgnored) {
  struct HitCase {
    float hitX;
    AttackData::AttackType type;
    float expectedVx;
    int health;
  };
  // The hit's x picks the sign of the push, and 0 counts as the right side. One damage leaves 1 of
  // 2 health; the inert hit changes neither speed nor health.
  const HitCase cases[] = {
      {1.0f, AttackData::AttackType::NORMAL, 3.0f, 1},
      {0.0f, AttackData::AttackType::NORMAL, 3.0f, 1},
      {-1.0f, AttackData::AttackType::NORMAL, -3.0f, 1},
      {1.0f, AttackData::AttackType::INERT, 0.0f, 2},
  };
  for (const HitCase& c : cases) {
    CrateRoom room;
    auto attack = std::make_shared<AttackData>();
    attack->knockback = {3.0f, 4.0f};
    attack->damage = 1;
    attack->attackType = c.type;
    // No frame follows, so the velocity read below is the push itself, before any step can change
    // it.
    room.crate->Hit(nullptr, attack, {c.hitX, 0.0f});
    EXPECT_FLOAT_EQ(room.crate->rigid->velocity().x, c.expectedVx) << "hit x " << c.hitX;
    EXPECT_EQ(room.crate->health->currentHealth(), c.health) << "hit x " << c.hitX;
  }
}

TEST(DestroyOnCollideTest, ACrateBrokenWhileTheHeroHoldsItLeavesTheHookHoldingNothing) {
  CrateRoom room;
  Hero& hero = *room.level.hero;
  // Both ends of the hold are set: the hero refers to the crate, and the crate knows it is hooked.
  hero.currentAnchor = engine::Ref<IWhipHook>(room.crate, room.crate);
  room.crate->AttachWhip(hero);
  // Hurts it by all the health it has, since impacts do nothing while it is hooked.
  room.crate->health->Hurt(room.crate->health->currentHealth());
  room.level.Frames(5);
  EXPECT_FALSE(room.alive);
  EXPECT_FALSE(hero.currentAnchor) << "a destroyed crate reads as none";
  room.level.Frames(5);  // the hero's steps go on without it
  EXPECT_TRUE(room.level.health->isAlive());
}

}  // namespace
