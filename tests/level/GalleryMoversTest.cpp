/*
 * Loads the scene of moving platforms and switches into the running game and checks that its parts
 * work when time passes. One test compares positions and angles before and after two seconds and
 * counts the movers; the other stands the hero on a plate and watches a gate. The fixture makes
 * sure the scene has a build index before loading it, and objects are then found by root name.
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
#include "flow/Managers/GameManager.h"
#include "hero/Hero.h"
#include "level/Props/Fan.h"
#include "level/Props/Platforms/MovingObject.h"
#include "level/Props/Platforms/MovingObjectCircle.h"
#include "level/Props/Platforms/MovingObjectCircleRepeater.h"
#include "level/Props/Switches/FlipFlop.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* k_Gallery = "scenes/Gallery Movers.json";

// Searches the roots only and returns the first match, or null, which the tests assert against
// before using the object.
engine::GameObject* Find(const std::string& name) {
  for (engine::GameObject* g : engine::Engine::Current().objects().roots()) {
    if (g->name == name) return g;
  }
  return nullptr;
}

// The real game, booted headless with a new save, in the gallery of moving mechanics.
class GalleryMoversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([this] { return game.game() && game.game()->hero; }, 1200))
        << "the game never started";
    if (engine::BuildSettings::BuildIndexByPath(k_Gallery) < 0) {
      // Not yet listed in the build: appended for this run.
      std::vector<std::string> scenes;
      for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) scenes.push_back(engine::BuildSettings::ScenePath(i));
      scenes.emplace_back(k_Gallery);
      // The whole list is replaced, so the existing paths are copied first and in order. They keep
      // their indices and the gallery takes the next one: with 10 scenes, 0 to 9 stay and it
      // becomes 10.
      engine::BuildSettings::SetScenes(scenes);
    }
    game.game()->SaveManager.NewGame(1);
    ASSERT_TRUE(game.LoadAndSettle(k_Gallery));
  }
  Hero& hero() { return *game.game()->hero; }
  void PutHero(engine::Vector2 at) {
    hero().TeleportToPosition({at.x, at.y, 0.0f});
    game.Frames(5);
  }

  testsupport::GameHarness game;
};

TEST_F(GalleryMoversTest, TheGalleryIsPlayedAsALevelAndItsMoversRun) {
  EXPECT_EQ(game.game()->GameState, GameState::InLevel);
  EXPECT_TRUE(hero().gameObject().activeInHierarchy());
  engine::GameObject* ferry = Find("Ferry");
  engine::GameObject* wheel = Find("Wheel");
  ASSERT_NE(ferry, nullptr);
  ASSERT_NE(wheel, nullptr);
  const float ferryX = ferry->transform().position().x;
  const float wheelAngle = wheel->GetComponent<MovingObjectCircle>()->currentRadians;
  game.RunFor(2.0);
  // Only a difference is asked for, so the test holds whichever way the ferry is travelling at
  // that moment.
  EXPECT_NE(ferry->transform().position().x, ferryX);
  EXPECT_NE(wheel->GetComponent<MovingObjectCircle>()->currentRadians, wheelAngle);
  EXPECT_EQ(engine::World::FindObjectsOfType<MovingObject>().size(), 5u) << "ferry, lift and a loop of three";
  engine::GameObject* ring = Find("Ring");
  ASSERT_NE(ring, nullptr);
  auto* spread = ring->GetComponent<MovingObjectCircleRepeater>();
  ASSERT_NE(spread, nullptr);
  // The repeater's list counts the original as well as its copies, hence 3 and not 2.
  EXPECT_EQ(spread->finalObjects.size(), 3u) << "the ring's platform and two copies";
}

TEST_F(GalleryMoversTest, StandingOnThePlateOpensItsGate) {
  engine::GameObject* gate = Find("Plate Gate");
  ASSERT_NE(gate, nullptr);
  auto* door = gate->GetComponent<FlipFlop>();
  ASSERT_NE(door, nullptr);
  // Checked before the hero steps on the plate, so that the open state below can only have come
  // about during this test.
  EXPECT_TRUE(door->isClosed);
  PutHero({14.0f, 1.0f});
  game.RunFor(1.5);
  EXPECT_TRUE(door->isOpen);
}

}  // namespace
