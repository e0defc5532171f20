/*
 * Checks the life of a collapsing floor: a grounded hero cracks it, it breaks one second later,
 * sets off the floor chained to it, and grows back. Solidity is read from the floor's collider and
 * the crack from its didCrack flag, at times chosen just before and after each change.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "level/Props/Platforms/CollapsableFloor.h"
#include "tests/level/LevelTestScene.h"

using engine::Vector2;

namespace {

// Floors from their template under real gravity, and the hero dropped onto the first.
struct FloorScene {
  // The hero starts far from both floors, so nothing cracks until a test moves him or calls Crack.
  level_test::LevelScene s{{-40.0f, 0.0f}};
  CollapsableFloor* first = nullptr;
  CollapsableFloor* second = nullptr;

  FloorScene() {
    engine::Physics2D::SetGravity({0.0f, -30.0f});
    first = Floor({10.0f, 0.0f});
    second = Floor({17.0f, 0.0f});
    if (first) first->chainCollapsableFloor = second;
  }
  CollapsableFloor* Floor(Vector2 at) {
    engine::GameObject* g = s.Place("templates/Level/CollapsableFloor.json", at);
    return g ? g->GetComponent<CollapsableFloor>() : nullptr;
  }
  bool Solid(const CollapsableFloor* floor) const {
    for (const auto& c : floor->gameObject().components()) {
      // The floor also has a trigger, which says nothing about standing on it, so the first
      // collider that is not a trigger decides. A floor without one counts as not solid.
      auto* collider = dynamic_cast<engine::Collider2D*>(c.get());
      if (collider && !collider->isTrigger) return collider->enabled();
    }
    return false;
  }
};

TEST(CollapsableFloorTest, StandingOnItCracksItThenItBreaksAndGrowsBackOnItsTimes) {
  FloorScene f;
  ASSERT_NE(f.first, nullptr);
  f.s.MoveHero({10.0f, 1.5f});
  ASSERT_TRUE(f.s.manager != nullptr);
  bool cracked = false;
  for (int i = 0; i < 100 && !cracked; ++i) {
    f.s.Frames(1);
    cracked = f.first->didCrack;
  }
  ASSERT_TRUE(cracked) << "the hero landed and cracked it";
  f.s.Seconds(0.9f);
  EXPECT_TRUE(f.Solid(f.first)) << "not before its time to break";
  f.s.Seconds(0.2f);
  EXPECT_FALSE(f.Solid(f.first));
  EXPECT_TRUE(f.second->didCrack) << "breaking sets off the next floor of the chain";
  f.s.MoveHero({-40.0f, 0.0f});
  // This is about 4.1 s after the first crack: the first floor broke some 3.1 s ago and is back,
  // the second only 2.1 s ago and is still gone.
  f.s.Seconds(3.0f);
  EXPECT_TRUE(f.Solid(f.first)) << "grown back";
  EXPECT_FALSE(f.first->didCrack);
  EXPECT_FALSE(f.Solid(f.second)) << "the chained floor broke a second after the first";
}

TEST(CollapsableFloorTest, AnAirborneHeroInsideItsTriggerDoesNotCrackIt) {
  FloorScene f;
  ASSERT_NE(f.first, nullptr);
  // Set after the scene is built, because its constructor turns gravity on. The hero then floats
  // and never becomes grounded.
  engine::Physics2D::SetGravity({0.0f, 0.0f});
  f.s.MoveHero({10.0f, 1.0f});  // inside the trigger, above the slab
  f.s.Seconds(0.5f);
  EXPECT_FALSE(f.first->didCrack);
}

TEST(CollapsableFloorTest, AFloorAlreadyCrackedIsNotCrackedAgainByItsNeighbour) {
  FloorScene f;
  ASSERT_NE(f.first, nullptr);
  f.second->Crack();
  f.s.Seconds(0.5f);
  f.first->Crack();
  f.s.Seconds(0.6f);
  EXPECT_FALSE(f.Solid(f.second)) << "broke on its own clock, 1 s after its crack";
  f.s.Seconds(0.5f);
  EXPECT_FALSE(f.Solid(f.first));
  // At 4.2 s the second floor, broken at 1 s, has grown back. Had the first floor's break at 1.5 s
  // cracked it again, it would have broken at 2.5 s and still be missing.
  f.s.Seconds(2.6f);
  EXPECT_TRUE(f.Solid(f.second)) << "its break was not put off by a second crack";
}

}  // namespace
