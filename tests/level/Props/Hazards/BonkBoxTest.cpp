/*
 * Checks what breaks a bonk box and what its breaking does to a hook the hero holds. BonkRoom sets
 * the box down with the hero far off, and moving the hero to the origin brings about the touch.
 * Since the box destroys itself, it is watched through a Ref that reads as empty afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "level/Props/Hazards/BonkBox.h"
#include "level/Props/Hazards/DestroyOnCollide.h"
#include "level/Props/Hooks/Anchor.h"
#include "tests/level/Props/Hazards/HazardTestScene.h"

using hazard_test::HazardScene;

namespace {

// A bonk box just touching the hero's right side once the hero is moved to the origin.
struct BonkRoom {
  HazardScene level{{-40.0f, 0.0f}};
  engine::Ref<engine::GameObject> box;

  BonkRoom() {
    box = level.Place("templates/Level/BonkBox.json", {0.8f, 0.0f});
    level.Frames(1);
  }
  // Counts every particle system in the world, so only the difference between two calls says
  // something about the box.
  int Bursts() const { return static_cast<int>(engine::World::FindObjectsOfType<engine::ParticleSystem>().size()); }
};

TEST(BonkBoxTest, TheHeroRunningIntoItBreaksItInABurst) {
  BonkRoom room;
  const int before = room.Bursts();
  room.level.MoveHero({0.0f, 0.0f});
  room.level.Frames(2);
  // The box is gone while its burst still counts, so the burst cannot have been destroyed along
  // with it.
  EXPECT_FALSE(room.box);
  EXPECT_EQ(room.Bursts(), before + 1) << "its burst is left behind";
  EXPECT_TRUE(room.level.health->isAlive()) << "a bonk box is no hazard";
}

TEST(BonkBoxTest, AHeroHangingFromAnAnchorIsKnockedOffIt) {
  BonkRoom room;
  Anchor* anchor = room.level.Place("templates/Level/Anchor.json", {0.0f, 4.0f})->GetComponent<Anchor>();
  room.level.Frames(1);
  Hero& hero = *room.level.hero;
  int detaches = 0;
  anchor->OnDetach.Subscribe([&](Anchor&, Hero*) { ++detaches; });

  room.level.MoveHero({0.0f, 0.0f});  // a teleport lets go of any hook, so the hold comes after it
  // The hold is written straight into the hero, with no whip thrown, so the detach counted below
  // can only come from the knock.
  hero.currentAnchor = engine::Ref<IWhipHook>(anchor, anchor);
  room.level.Frames(2);
  EXPECT_FALSE(room.box);
  // Exactly one detach: the anchor must be told, and not told twice while the contact lasts.
  EXPECT_EQ(detaches, 1);
  EXPECT_FALSE(hero.currentAnchor);
}

TEST(BonkBoxTest, AHeroHoldingSomethingOtherThanAnAnchorKeepsItButTheBoxStillBreaks) {
  BonkRoom room;
  engine::GameObject* crateObject = room.level.Place("templates/Level/BreakableCrate.json", {-6.0f, 0.0f});
  room.level.Frames(1);
  auto* crate = crateObject->GetComponent<DestroyOnCollide>();
  Hero& hero = *room.level.hero;

  room.level.MoveHero({0.0f, 0.0f});
  // A crate can be held by the whip as well but is no Anchor, so it takes the other path: the hold
  // stays and the box still breaks.
  hero.currentAnchor = engine::Ref<IWhipHook>(crate, crate);
  room.level.Frames(2);
  EXPECT_FALSE(room.box);
  EXPECT_EQ(hero.currentAnchor.get(), crate);
}

TEST(BonkBoxTest, SomethingElseBumpingItLeavesItWhole) {
  BonkRoom room;
  // The victim stands where the hero would touch the box, so only who is touching differs from the
  // first test.
  room.level.Victim({0.0f, 0.0f});
  room.level.Frames(3);
  EXPECT_TRUE(room.box);
}

}  // namespace
