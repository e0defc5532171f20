// An attack's projectile, made on the attack animation's "projectile" event, is fired at once.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonEvent.h"
#include "engine/skeleton/TrackEntry.h"
#include "hero/Attacks/SpecialAttack.h"
#include "hero/States/Ground/InputAttacking.h"
#include "level/Props/Projectile.h"
#include "tests/level/LevelTestScene.h"

using engine::Vector2;
using level_test::LevelScene;

namespace {

// The hero with an attack state whose attack carries a shot, in the middle of that attack.
struct ShootingHero {
  LevelScene s{{0.0f, 0.0f}};
  InputAttacking* attacking = nullptr;
  // A SpecialAttack held through the base type, as the attack state keeps it.
  std::shared_ptr<AttackData> attack = std::make_shared<SpecialAttack>();

  explicit ShootingHero(const char* shotTemplate) {
    // Loaded before the state is set up, so the attack already carries its shot when it becomes
    // current.
    attack->projectile = engine::Template::Load(shotTemplate);
    attacking = s.heroObject->AddComponent<InputAttacking>();
    attacking->attacks = {attack};
    // Set directly, because no input is run here to choose an attack.
    attacking->currentAttack = attack;
  }
  // What the animation's event does; the shot made, if any.
  Projectile* Shoot(Vector2 aimAtEntry) {
    InputData entry;
    entry.aimAxis = aimAtEntry;
    // The aim is handed over on entry, before the event; the event itself carries no aim.
    attacking->StartAttack(entry);
    // The new shot is found by comparing the projectiles in the world before and after the event,
    // so any that were already there are not mistaken for it.
    const auto before = engine::World::FindObjectsOfType<Projectile>();
    engine::TrackEntry track;
    engine::SkeletonEvent event;
    event.name = "projectile";
    attacking->OnAnimationEvent(track, event);
    const auto after = engine::World::FindObjectsOfType<Projectile>();
    for (Projectile* shot : after) {
      bool old = false;
      for (Projectile* seen : before) old = old || seen == shot;
      if (!old) return shot;
    }
    return nullptr;
  }
};

TEST(AttackProjectileTest, TheShotLeavesFromBesideTheHeroAlongTheAimAtSixForEightSeconds) {
  ShootingHero h("templates/Level/ShotHotRivet.json");
  h.s.hero->FaceRight(true);
  Projectile* shot = h.Shoot({1.0f, 0.0f});
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->gameObject().activeSelf()) << "fired, not left waiting for a launcher";
  EXPECT_TRUE(shot->isFired);
  EXPECT_FLOAT_EQ(shot->moveSpeed, 6.0f);
  EXPECT_FLOAT_EQ(shot->maxLifetime, 8.0f);
  // The timer still holds the full lifetime, as no frame has run since the shot was fired.
  EXPECT_FLOAT_EQ(shot->lifetimeTimer, 8.0f);
  const Vector2 center = h.s.hero->GetCenter();
  // One unit to the right of the hero's centre, along the aim.
  EXPECT_NEAR(shot->transform().position().x, center.x + 1.0f, 1e-4f);
  EXPECT_NEAR(shot->transform().position().y, center.y, 1e-4f);
  EXPECT_EQ(h.attacking->subState, Attacking::SubState::Striking);
  // The shot is destroyed later in the test, when the raw pointer would dangle; the Ref reads null
  // instead.
  const engine::Ref<Projectile> held(shot);
  h.s.Seconds(0.5f);
  // Half a second at speed 6 covers 3 units, on top of the starting offset of 1. The tolerance
  // allows for whole frames.
  EXPECT_NEAR(shot->transform().position().x, center.x + 1.0f + 3.0f, 0.2f);
  // Brings the total to 8.1 seconds, just past the lifetime of 8.
  h.s.Seconds(7.6f);
  EXPECT_EQ(held.get(), nullptr) << "spent, the attack's shot is gone rather than kept";
}

TEST(AttackProjectileTest, WithNoAimTheShotGoesUpFromAboveTheHeroRatherThanHangingThere) {
  ShootingHero h("templates/Level/ShotHotRivet.json");
  Projectile* shot = h.Shoot({});
  ASSERT_NE(shot, nullptr);
  // Read before any time passes, so the climb is measured from the firing point.
  const float startY = shot->transform().position().y;
  h.s.Seconds(0.5f);
  // At speed 6 the shot rises about 3 units in half a second; 2 leaves room for frame timing.
  EXPECT_GT(shot->transform().position().y, startY + 2.0f);
}

TEST(AttackProjectileTest, ATemplateWithoutAShotIsNamedAndNothingIsFired) {
  // Opened before the hero is built, so errors from loading the template are caught as well as
  // those from the event.
  engine::LogCapture log;
  ShootingHero h("templates/Level/EventTimer.json");
  // The event finds no Projectile in the template, so no new one appears in the world and Shoot
  // returns null.
  EXPECT_EQ(h.Shoot({1.0f, 0.0f}), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "holds no projectile"));
}

}  // namespace
