/*
 * Covers KillOnEnterTrigger and the EffectsStore it takes its contact effect from. The trigger
 * works out a hazard name, and that name decides both the effect shown and the cause recorded when
 * the hero dies. The tests build a bare trigger or place the spike pit template, run a frame to
 * let the scene start, then move a hero or box into it and run further frames so that physics
 * reports the contact. The last test checks the store alone: its name table, its fallback and its
 * answer when its list is too short.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/EffectsStore.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"
#include "tests/level/LevelTestScene.h"

using level_test::LevelScene;

namespace {

// Something with health that is not the hero: a box on the dynamic-obstacle layer.
struct Victim {
  engine::GameObject* object = nullptr;
  // Stays null when the box was made without health.
  Health* health = nullptr;
};

Victim MakeVictim(LevelScene& level, engine::Vector2 at, int layer, bool withHealth = true) {
  engine::BoxCollider2D* box = level.scene.Box("box", at, {0.5f, 0.5f});
  box->gameObject().SetLayer(layer);
  box->gameObject().AddComponent<engine::Rigidbody2D>()->SetBodyType(
      engine::Rigidbody2D::BodyType::Kinematic);
  Victim victim{&box->gameObject(), nullptr};
  if (withHealth) {
    victim.health = box->gameObject().AddComponent<Health>();
    // Keeps the object in place after death, so a test can still read isAlive through this
    // pointer.
    victim.health->autoDespawn = false;
  }
  box->Refresh();
  return victim;
}

// A bare hazard trigger with a given override and sprite, placed away from everything.
KillOnEnterTrigger* MakeHazard(LevelScene& level, engine::Vector2 at, const std::string& overrideId,
                               const std::string& spriteName) {
  // The batch holds back the start of the new components until EndBatch. The trigger settles its
  // name from the override and the sprite, so both have to be set before then.
  engine::Engine::Current().objects().BeginBatch();
  engine::BoxCollider2D* box = level.scene.Box("hazard", at, {2.0f, 2.0f}, true);
  box->gameObject().SetLayer(Constants::HAZARD_TRIGGER_LAYER);
  if (!spriteName.empty()) {
    auto* sprite = box->gameObject().AddComponent<engine::SpriteRenderer>();
    sprite->sprite.path = "sprites/" + spriteName + ".png";
    sprite->sprite.name = spriteName;
  }
  auto* hazard = box->gameObject().AddComponent<KillOnEnterTrigger>();
  hazard->overrideHazardID = overrideId;
  engine::Engine::Current().objects().EndBatch();
  return hazard;
}

// One row of the naming rule: the two possible sources and the name that must result.
struct NameCase {
  const char* overrideId;
  const char* spriteName;
  const char* expected;
};

TEST(KillOnEnterTriggerTest, TheNameIsTheOverrideElseTheSpriteElseNone) {
  const NameCase cases[] = {
      {"Saw", "SpikesFerr", "Saw"},
      {"", "SpikesFerr", "SpikesFerr"},
      {"", "", ""},
  };
  for (const NameCase& c : cases) {
    LevelScene level;
    KillOnEnterTrigger* hazard = MakeHazard(level, {20.0f, 0.0f}, c.overrideId, c.spriteName);
    // No frame has run yet, so the name must already be settled when MakeHazard returns.
    EXPECT_EQ(hazard->hazardMaterial, c.expected)
        << "override '" << c.overrideId << "', sprite '" << c.spriteName << "'";
  }
}

TEST(KillOnEnterTriggerTest, TheHeroDiesInTheSpikePitWithTheNameWrittenBeforeTheKill) {
  LevelScene level({-10.0f, 0.0f});
  level.Place("templates/Level/HazardEffects.json", {0.0f, -30.0f});
  level.Place("templates/Level/HazardSpikePit.json", {0.0f, 0.0f});
  level.Frames(1);
  std::optional<std::string> nameAtDeath;
  // Copies the record as it stands while the death is being raised. If the trigger wrote the name
  // after the kill, the copy would be empty and the ASSERT below would stop the test.
  level.health->OnDeath.Subscribe([&] { nameAtDeath = level.manager->LastDeathHazard; });

  level.MoveHero({0.0f, 0.5f});
  level.Frames(2);

  EXPECT_FALSE(level.health->isAlive());
  ASSERT_TRUE(nameAtDeath.has_value()) << "the name must already be there when the death is raised";
  EXPECT_EQ(*nameAtDeath, "SpikesFerr");
}

// The hero stays at -10, well away from the pit, so a recorded name could only come from the box's
// death.
TEST(KillOnEnterTriggerTest, AVictimOtherThanTheHeroDiesWithoutTouchingTheHerosDeathRecord) {
  LevelScene level({-10.0f, 0.0f});
  level.Place("templates/Level/HazardSpikePit.json", {0.0f, 0.0f});
  Victim box = MakeVictim(level, {10.0f, 0.0f}, Constants::DYNAMIC_OBSTACLE_LAYER);
  level.Frames(1);

  box.object->transform().SetPosition({0.0f, 0.4f, 0.0f});
  level.Frames(2);

  EXPECT_FALSE(box.health->isAlive());
  EXPECT_FALSE(level.manager->LastDeathHazard.has_value());
}

TEST(KillOnEnterTriggerTest, LayersOutsideTheMaskAndDisabledHazardsHarmNothing) {
  LevelScene level({-10.0f, 0.0f});
  engine::GameObject* pit = level.Place("templates/Level/HazardSpikePit.json", {0.0f, 0.0f});
  Victim outside = MakeVictim(level, {10.0f, 0.0f}, Constants::DEFAULT_LAYER);
  // The previous test shows the enabled pit killing a box on this layer, so it is the disabling
  // that must spare this one.
  Victim masked = MakeVictim(level, {12.0f, 0.0f}, Constants::DYNAMIC_OBSTACLE_LAYER);
  pit->GetComponent<KillOnEnterTrigger>()->SetEnabled(false);
  level.Frames(1);

  outside.object->transform().SetPosition({-0.5f, 0.4f, 0.0f});
  masked.object->transform().SetPosition({0.5f, 0.4f, 0.0f});
  level.Frames(2);

  EXPECT_TRUE(outside.health->isAlive());
  EXPECT_TRUE(masked.health->isAlive()) << "a disabled hazard still hears the contact but must not act";
}

struct EffectCase {
  const char* hazardName;
  // Part of the expected object's name. The test searches for it, because the placed object may
  // carry more text around it.
  const char* effectObject;
  int particles;
};

// The crate has no health, which shows that the effect depends on the contact and not on a kill.
// "SomethingElse" has no entry of its own and gets the fallback, the sparks with 20 particles.
TEST(KillOnEnterTriggerTest, AContactEmitsTheNamedEffectOfTheLevelsStore) {
  const EffectCase cases[] = {
      {"Fire", "Effect8_Fire", 10},
      {"SomethingElse", "Effect5_Sparks", 20},
      {"MagmaFerr", "Effect0_Magma", 30},
  };
  for (const EffectCase& c : cases) {
    LevelScene level({-10.0f, 0.0f});
    level.Place("templates/Level/HazardEffects.json", {0.0f, -30.0f});
    KillOnEnterTrigger* hazard = MakeHazard(level, {0.0f, 0.0f}, c.hazardName, "");
    Victim crate = MakeVictim(level, {10.0f, 0.0f}, Constants::DYNAMIC_OBSTACLE_LAYER, false);
    level.Frames(1);
    ASSERT_TRUE(hazard->collideParticles) << c.hazardName;
    EXPECT_NE(hazard->collideParticles->gameObject().name.find(c.effectObject), std::string::npos)
        << c.hazardName << " took " << hazard->collideParticles->gameObject().name;
    EXPECT_EQ(hazard->numParticles, c.particles);

    crate.object->transform().SetPosition({0.0f, 0.0f, 0.0f});
    level.Frames(1);
    // Equality rather than a minimum: one entry must emit a single burst.
    EXPECT_EQ(hazard->collideParticles->particleCount(), c.particles) << c.hazardName;
  }
}

// The three contacts come at about 0, 0.22 and 0.42 s. The second must be silent and the third
// must sound, which places the cooldown between those times after the first.
TEST(KillOnEnterTriggerTest, ContactsWithinTheSoundCooldownEmitParticlesButPlayTheSoundOnce) {
  LevelScene level({-10.0f, 0.0f});
  level.Place("templates/Level/HazardEffects.json", {0.0f, -30.0f});
  KillOnEnterTrigger* hazard = MakeHazard(level, {0.0f, 0.0f}, "Saw", "");
  Victim crate = MakeVictim(level, {10.0f, 0.0f}, Constants::DYNAMIC_OBSTACLE_LAYER, false);
  level.Seconds(0.5f);
  ASSERT_TRUE(hazard->collideParticles);

  crate.object->transform().SetPosition({0.0f, 0.0f, 0.0f});  // enters: 2 particles and the sound
  level.Frames(1);
  EXPECT_EQ(hazard->collideParticles->particleCount(), 2);
  level.Seconds(0.2f);
  crate.object->transform().SetPosition({10.0f, 0.0f, 0.0f});  // leaves 0.2 s later: particles only
  level.Frames(1);
  EXPECT_EQ(level.Played("hit"), 1);
  // One burst is 2 particles, so 3 or more proves a second one, while leaving room for an early
  // particle to have expired.
  EXPECT_GE(hazard->collideParticles->particleCount(), 3) << "the second contact still emits";

  level.Seconds(0.2f);
  crate.object->transform().SetPosition({0.0f, 0.0f, 0.0f});  // past the cooldown: the sound again
  level.Frames(1);
  // The cooldown has to count from the last sound played. If the silent contact had restarted it,
  // only about 0.2 s would have passed and this one would be silent too.
  EXPECT_EQ(level.Played("hit"), 2);
}

TEST(KillOnEnterTriggerTest, AHazardWithoutANameShowsNoEffectAndItsKillWritesAnEmptyName) {
  LevelScene level({-10.0f, 0.0f});
  level.Place("templates/Level/HazardEffects.json", {0.0f, -30.0f});
  KillOnEnterTrigger* hazard = MakeHazard(level, {0.0f, 0.0f}, "", "");
  level.Frames(1);
  EXPECT_FALSE(hazard->collideParticles);

  level.MoveHero({0.0f, 0.0f});
  level.Frames(2);
  EXPECT_FALSE(level.health->isAlive());
  EXPECT_EQ(level.manager->LastDeathHazard.value_or("<none>"), "");
}

TEST(EffectsStoreTest, TheNameTableAndTheIndexFallback) {
  struct Row {
    const char* name;
    int index;
    int particles;
  };
  // Names are matched with their case: "Fire" finds entry 8 with 10 particles, but "fire" falls
  // back to entry 5 with 20. Names such as "Saw" also use entry 5 but with 2 particles, so the
  // count is what separates a known name from the fallback.
  const Row rows[] = {
      {"MagmaFerr", 0, 30},
      {"Magma_Blob", 0, 30},
      {"AcidFerr", 1, 30},
      {"TarGoopFerr", 2, 30},
      {"ToxicSludgeFerr", 3, 30},
      {"Anchor", 4, 20},
      {"Lasers_Trip_tile", 4, 20},
      {"Saw", 5, 2},
      {"SpikesFerr", 5, 2},
      {"RebarFerr", 5, 2},
      {"Fan", 5, 2},
      {"HotRivet", 5, 2},
      {"Drone", 5, 2},
      {"FlyingHotCoals", 7, 2},
      {"CoalPileFerr", 7, 2},
      {"Fire", 8, 10},
      {"fire", 5, 20},
      {"", 5, 20},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EffectsStore::EffectIndexFor(row.name), std::make_pair(row.index, row.particles)) << row.name;
  }

  LevelScene level;
  engine::GameObject* effects = level.Place("templates/Level/HazardEffects.json", {0.0f, -30.0f});
  auto* store = effects->GetComponent<EffectsStore>();
  // The highest index in the table above is 8, so the list needs nine entries.
  ASSERT_EQ(store->effects.size(), 9u);
  EXPECT_EQ(store->GetEffect(42), store->effects[5].get()) << "past the end gives entry 5";
  // Now even the fallback entry 5 is out of range. Index 1 must still be served, while index 5
  // must give null and log an error.
  store->effects.resize(3);
  engine::LogCapture log;
  EXPECT_EQ(store->GetEffect(1), store->effects[1].get());
  EXPECT_EQ(store->GetEffect(5), nullptr) << "too short a list gives no effect rather than a crash";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "at least 9"));
}

}  // namespace
