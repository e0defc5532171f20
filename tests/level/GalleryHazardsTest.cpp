/*
 * Plays the hazard scene with the real game loop and judges each device by what it does to the
 * hero: what kills, under which recorded hazard name, and when a room can be crossed alive. The
 * fixture loads the scene afresh for each test. A test then puts the hero at fixed coordinates and
 * steps the game until a device reaches a wanted state or a limit runs out. Devices are found by
 * root object name, so the names and x positions used here must agree with the scene file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/GamepadElement.h"
#include "flow/Managers/GameManager.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/Props/Hazards/BonkBox.h"
#include "level/Props/Hazards/Crusher.h"
#include "level/Props/Hazards/DestroyOnCollide.h"
#include "level/Props/Hazards/Drone.h"
#include "level/Props/Hazards/Lazer.h"
#include "level/Props/Hazards/ProximityMine.h"
#include "level/Props/Hazards/TripLazers.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* k_Gallery = "scenes/Gallery Hazards.json";

// Looks at scene roots only, so a device parented under another object is not found, and the first
// of two equal names wins. Null is also a result the tests use: it is how they see that a crate or
// box has broken.
engine::GameObject* Find(const std::string& name) {
  for (engine::GameObject* g : engine::Engine::Current().objects().roots()) {
    if (g->name == name) return g;
  }
  return nullptr;
}

// The real game, booted headless with a new save, in the gallery of hazard devices.
class GalleryHazardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Pad();  // there from the start, so player 0 owns it
    // The hero has to exist before the scene is loaded and placed in, because the helpers below
    // dereference it without a check.
    ASSERT_TRUE(game.RunUntil([this] { return game.game() && game.game()->hero; }, 1200))
        << "the game never started";
    ASSERT_GE(engine::BuildSettings::BuildIndexByPath(k_Gallery), 0) << "the gallery is in the build";
    game.game()->SaveManager.NewGame(1);
    ASSERT_TRUE(game.LoadAndSettle(k_Gallery));
  }
  Hero& hero() { return *game.game()->hero; }
  Health& health() { return *hero().health; }
  void PutHero(engine::Vector2 at) {
    hero().TeleportToPosition({at.x, at.y, 0.0f});
    game.Frames(5);
  }

  testsupport::GameHarness game;
};

TEST_F(GalleryHazardsTest, EveryDeviceIsThereInItsRoom) {
  EXPECT_EQ(game.game()->GameState, GameState::InLevel);
  EXPECT_EQ(engine::World::FindObjectsOfType<Crusher>().size(), 1u);
  EXPECT_EQ(engine::World::FindObjectsOfType<Lazer>().size(), 1u);
  EXPECT_EQ(engine::World::FindObjectsOfType<ProximityMine>().size(), 2u) << "a proximity mine and a sea mine";
  EXPECT_EQ(engine::World::FindObjectsOfType<Drone>().size(), 1u);
  EXPECT_EQ(engine::World::FindObjectsOfType<TripLazers>().size(), 1u);
  EXPECT_EQ(engine::World::FindObjectsOfType<BonkBox>().size(), 2u);
  ASSERT_NE(Find("Crusher"), nullptr);
  // The height is read before any time passes, so the later comparison shows movement and does not
  // depend on the scene's exact numbers.
  const float top = Find("Crusher")->transform().position().y;
  game.RunFor(2.5);
  EXPECT_LT(Find("Crusher")->transform().position().y, top) << "the press comes down";
  EXPECT_TRUE(Find("Laser")->GetComponent<Lazer>()->activated);
  EXPECT_EQ(Find("Falling Crate"), nullptr) << "the crate dropped from high up breaks on landing";
  EXPECT_NE(Find("Crate"), nullptr);
}

TEST_F(GalleryHazardsTest, ThePressUnderTheCrusherKillsTheHeroByName) {
  Crusher* crusher = Find("Crusher")->GetComponent<Crusher>();
  // Waits for a known point in the press's cycle, so the hero is put under it at the same phase on
  // each run.
  game.RunUntil([&] { return crusher->currentIndex == 0 && crusher->isActivated; }, 600);
  PutHero({12.0f, 0.6f});
  game.RunUntil([&] { return !health().isAlive(); }, 400);
  EXPECT_FALSE(health().isAlive());
  // The fallback text turns a missing hazard name into a readable mismatch.
  EXPECT_EQ(game.game()->LastDeathHazard.value_or("<none>"), "Crusher");
}

TEST_F(GalleryHazardsTest, TheHeroWalkingIntoTheProximityMineDiesInItsBlast) {
  PutHero({30.0f, 0.6f});
  game.RunUntil([&] { return !health().isAlive(); }, 200);
  EXPECT_EQ(game.game()->LastDeathHazard.value_or("<none>"), "ProxMine");
}

// Runs right for this long.
void RunRight(testsupport::GameHarness& game, double seconds) {
  // The axis holds its value between frames, so setting it once covers the whole run. Without the
  // release at the end the hero would keep running through the waits that follow.
  game.Pad().SetAxis(engine::GamepadElement::LeftStickX, 1.0f);
  game.RunFor(seconds);
  game.Pad().SetAxis(engine::GamepadElement::LeftStickX, 0.0f);
}

TEST_F(GalleryHazardsTest, TheHeroRunsIntoTheBonkBoxesAndBreaksThem) {
  PutHero({69.0f, 0.6f});
  RunRight(game, 1.0);
  EXPECT_EQ(Find("Bonk Low"), nullptr);
  EXPECT_EQ(Find("Bonk High"), nullptr);
  EXPECT_TRUE(health().isAlive());
}

TEST_F(GalleryHazardsTest, EachRoomIsCrossedAtItsQuietMomentFromTheStartToTheExit) {
  Crusher* crusher = Find("Crusher")->GetComponent<Crusher>();
  Lazer* laser = Find("Laser")->GetComponent<Lazer>();
  TripLazers* gate = Find("Trip Gate")->GetComponent<TripLazers>();
  const auto x = [this] { return hero().transform().position().x; };

  PutHero({7.0f, 0.6f});
  // The press has just gone back up.
  ASSERT_TRUE(game.RunUntil([&] { return crusher->currentIndex == 0 && crusher->transform().position().y > 4.9f; }, 900));
  // Starting at x 7 and having to pass 14 in 1.4 seconds needs an average above 5 units a second.
  // The press stands near x 12, so it is passed on the way.
  RunRight(game, 1.4);
  ASSERT_TRUE(health().isAlive()) << "under the crusher";
  EXPECT_GT(x(), 14.0f);

  PutHero({18.0f, 0.6f});
  // The laser has just been switched off.
  ASSERT_TRUE(game.RunUntil([&] { return laser->enabled(); }, 600));
  // Waiting for on and then off catches the moment of switching. Waiting for off alone could
  // succeed late in the quiet spell and leave too little time to cross.
  ASSERT_TRUE(game.RunUntil([&] { return !laser->enabled(); }, 600));
  RunRight(game, 1.2);
  ASSERT_TRUE(health().isAlive()) << "under the laser";
  EXPECT_GT(x(), 24.0f);

  // The proximity mine sees the hero go by and goes off behind it; the sea mine and the drone
  // hang above the walkway.
  RunRight(game, 6.5);
  // This stretch goes on from where the laser run ended and passes x 30, the spot where standing
  // still is deadly in the mine test.
  ASSERT_TRUE(health().isAlive()) << "past the mines and the drone, at " << x();
  EXPECT_TRUE(Find("Proximity Mine")->GetComponent<ProximityMine>()->isActivated);
  EXPECT_GT(x(), 56.0f);

  PutHero({58.0f, 0.6f});
  ASSERT_TRUE(game.RunUntil([&] { return gate->enabled(); }, 600));
  ASSERT_TRUE(game.RunUntil([&] { return !gate->enabled(); }, 600));
  RunRight(game, 1.2);
  ASSERT_TRUE(health().isAlive()) << "through the trip gate";
  EXPECT_GT(x(), 64.0f);

  RunRight(game, 6.0);
  ASSERT_TRUE(health().isAlive());
  EXPECT_EQ(Find("Bonk Low"), nullptr) << "the bonk boxes broke on the way";
  EXPECT_GT(x(), 95.0f) << "at the far wall";
}

}  // namespace
