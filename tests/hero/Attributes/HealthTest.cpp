/*
 * Drives a Health component through damage, healing, protection, tint, reset and despawn. The
 * fixture loads the physics layers, builds one object on the dynamic obstacle layer and counts
 * OnDeath events in deaths_. Automatic despawn is off by default here, so a killed object stays
 * readable; the two tests about despawning switch it on before the killing hurt.
 */
#include "hero/Attributes/Health.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Util/Constants.h"

namespace {

class HealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PhysicsLayers::LoadDefault();
    object_ = engine::World::CreateGameObject("crate");
    object_->SetLayer(Constants::DYNAMIC_OBSTACLE_LAYER);
    health_ = object_->AddComponent<Health>();
    health_->autoDespawn = false;
    health_->OnDeath.Subscribe([this] { ++deaths_; });
  }
  // The layer table is static and outlives the fixture, so it is cleared for the tests that run
  // next.
  void TearDown() override { engine::PhysicsLayers::Reset(); }

  engine::Engine engine_;
  engine::GameObject* object_ = nullptr;
  Health* health_ = nullptr;
  int deaths_ = 0;
};

TEST_F(HealthTest, DeathIsRaisedOnceWhateverFollows) {
  health_->Hurt(20);
  EXPECT_EQ(health_->currentHealth(), 0);
  EXPECT_FALSE(health_->isAlive());
  health_->Hurt(5);
  health_->Hurt(5, true);
  // A negative amount heals the living, so this checks that death also closes that way back, even
  // with the flag that gets past protection.
  health_->Hurt(-5, true);
  EXPECT_EQ(deaths_, 1);
  EXPECT_EQ(health_->currentHealth(), 0) << "a dead health cannot be healed by a negative hurt";
}

TEST_F(HealthTest, AmountsClampToTheRange) {
  struct Case {
    int start;
    int amount;
    int left;
  };
  // Health runs from 0 to 20. 10 hurt by -4 gives 14, and 18 hurt by -50 would give 68 but stops
  // at 20. The last amount is the smallest int: subtracting it from 5 does not fit an int, yet the
  // result must still be 20.
  for (Case c : {Case{20, 3, 17}, Case{10, -4, 14}, Case{18, -50, 20}, Case{5, 1000000000, 0}, Case{5, -2147483647 - 1, 20}}) {
    health_->SetCurrentHealth(c.start);
    health_->Hurt(c.amount);
    EXPECT_EQ(health_->currentHealth(), c.left) << c.start << " hurt by " << c.amount;
  }
  health_->SetCurrentHealth(99);
  EXPECT_EQ(health_->currentHealth(), 20);
}

TEST_F(HealthTest, ProtectionBlocksOnlyHurtsThatRespectIt) {
  enum class Guard { Invincible, GodMode, Disabled };
  for (Guard guard : {Guard::Invincible, Guard::GodMode, Guard::Disabled}) {
    // Reset brings back full health and ends invincibility; the enabled flag and GOD_MODE are put
    // back by hand, so one guard is active per round.
    health_->Reset();
    health_->SetEnabled(true);
    health_->GOD_MODE = false;
    if (guard == Guard::Invincible) health_->SetIsInvincible(true);
    if (guard == Guard::GodMode) health_->GOD_MODE = true;
    if (guard == Guard::Disabled) health_->SetEnabled(false);
    health_->Hurt(5);
    EXPECT_EQ(health_->currentHealth(), 20) << static_cast<int>(guard);
    health_->Hurt(5, true);
    EXPECT_EQ(health_->currentHealth(), 15) << static_cast<int>(guard);
  }
}

TEST_F(HealthTest, HealWorksOnlyForTheLivingAndEnabled) {
  health_->Hurt(10);
  health_->Heal(4);
  EXPECT_EQ(health_->currentHealth(), 14);
  health_->SetEnabled(false);
  health_->Heal(4);
  EXPECT_EQ(health_->currentHealth(), 14);
  health_->SetEnabled(true);
  health_->Hurt(14);
  health_->Heal(4);
  EXPECT_EQ(health_->currentHealth(), 0);
  EXPECT_FLOAT_EQ(health_->healthRatio(), 0.0f);
}

TEST_F(HealthTest, TintFollowsHealthAndResetClearsEffects) {
  auto* child = engine::World::CreateGameObject("sprite", object_);
  auto* sprite = child->AddComponent<engine::SpriteRenderer>();
  health_->Awake();  // finds the renderer, as at creation
  health_->tintToDeath = true;
  health_->Hurt(10);
  // At 10 of 20 health, red, green and blue have dropped from white by 0.17, 0.315 and 0.405,
  // while alpha stays at 1.
  EXPECT_NEAR(sprite->color.r, 0.83f, 1e-5f);
  EXPECT_NEAR(sprite->color.g, 0.685f, 1e-5f);
  EXPECT_NEAR(sprite->color.b, 0.595f, 1e-5f);
  EXPECT_NEAR(sprite->color.a, 1.0f, 1e-5f);

  sprite->material().SetFloat("_FlashAmount", 0.7f);
  health_->SetIsInvincible(true);
  object_->SetLayer(Constants::IGNORE_RAYCAST_LAYER);
  health_->Reset();
  EXPECT_EQ(health_->currentHealth(), 20);
  EXPECT_FALSE(health_->invincible);
  EXPECT_EQ(object_->layer(), Constants::DYNAMIC_OBSTACLE_LAYER);
  // The fallback of -1 makes a missing property fail here instead of passing as 0.
  EXPECT_FLOAT_EQ(sprite->material().GetFloat("_FlashAmount", -1.0f), 0.0f);
  EXPECT_EQ(sprite->color, engine::Color::white()) << "a full health shows no death tint";
}

TEST_F(HealthTest, AutoDespawnMovesTheObjectAsideAndRemovesItAfterTheDelay) {
  health_->autoDespawn = true;
  health_->timeUntilDespawn = 0.5f;
  // The handle turns false once the object is gone, which the raw object_ pointer cannot show.
  engine::Ref<engine::GameObject> handle(object_);
  health_->Hurt(25);
  EXPECT_EQ(object_->layer(), engine::PhysicsLayers::NameToLayer("IgnoreCharacters"));
  for (int i = 0; i < 20; ++i) engine_.Frame(0.02);
  EXPECT_TRUE(handle) << "0.4 s is before the removal";
  // Ten more frames bring the time to 0.6 s, past the 0.5 s delay.
  for (int i = 0; i < 10; ++i) engine_.Frame(0.02);
  EXPECT_FALSE(handle);
  EXPECT_EQ(deaths_, 1);
}

TEST_F(HealthTest, UnknownIgnoreLayerIsLoggedAndTheLayerKept) {
  // Drops the layers that SetUp loaded, so the name looked up at death is unknown.
  engine::PhysicsLayers::Reset();
  engine::LogCapture log;
  health_->autoDespawn = true;
  health_->Hurt(20);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IgnoreCharacters"));
  EXPECT_EQ(object_->layer(), Constants::DYNAMIC_OBSTACLE_LAYER);
}

}  // namespace
