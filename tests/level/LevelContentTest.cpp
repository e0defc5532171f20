/*
 * Enters a real level with a fresh save and checks both its contents and the rules of a run:
 * checkpoints, collected bots, death and respawn. The first test compares the spawned objects with
 * the level manager's lists. The others put the hero on a tube to record progress and into a spike
 * pit to die, then compare the live run data with the checkpoint's copy. A respawn brings a new
 * level manager, so references to level objects from before it no longer hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/CollectableRobot.h"
#include "level/EffectsStore.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"
#include "level/Props/SavePoint.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* k_Level = "scenes/01.01 Assembly Line.json";

// The real game, booted headless with a new save, entering world 1 level 1 as a hub door does.
class ConveyorChaosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([this] { return game.game() && game.game()->hero; }, 1200))
        << "the game never started";
    levelIndex = engine::BuildSettings::BuildIndexByPath(k_Level);
    if (levelIndex < 0) {
      // Not yet listed in the build: appended for this run.
      std::vector<std::string> scenes;
      for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i)
        scenes.push_back(engine::BuildSettings::ScenePath(i));
      scenes.emplace_back(k_Level);
      engine::BuildSettings::SetScenes(scenes);
      // Asked again because the first lookup gave a negative index, and the checkpoint data below
      // is cleared by index.
      levelIndex = engine::BuildSettings::BuildIndexByPath(k_Level);
    }
    gm().SaveManager.NewGame(1);
    gm().ClearCheckpointData(levelIndex);
    ASSERT_TRUE(game.LoadAndSettle(k_Level));
  }

  // These helpers look up the current object on each call, so they stay right after a respawn has
  // replaced the level manager.
  GameManager& gm() { return *game.game(); }
  Hero& hero() { return *gm().hero; }
  LevelManager& level() { return *gm().LevelManager; }
  // The hero put down at a place, and a few frames for the contacts.
  void PutHero(engine::Vector2 at) {
    hero().TeleportToPosition({at.x, at.y, 0.0f});
    game.Frames(5);
  }

  testsupport::GameHarness game;
  int levelIndex = -1;
};

TEST_F(ConveyorChaosTest, TheLevelSpawnsThreeTubesTheExitAndEightIndexedBots) {
  ASSERT_TRUE(gm().LevelManager);
  // Five entries: the start at 0, the tubes at 1 to 3 and the exit at 4.
  ASSERT_EQ(level().Checkpoints.size(), 5u);
  for (int i = 1; i <= 3; ++i) {
    SavePoint* tube = level().Checkpoints[static_cast<std::size_t>(i)].savePoint.get();
    ASSERT_NE(tube, nullptr) << "checkpoint " << i;
    EXPECT_FALSE(tube->isLevelExit);
    EXPECT_EQ(tube->gameObject().name, "CP" + std::to_string(i));
  }
  SavePoint* exit = level().Checkpoints[4].savePoint.get();
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit->isLevelExit);
  EXPECT_TRUE(exit->anchorSwitch);
  ASSERT_EQ(level().Robots.size(), 8u);
  // A bot's INDEX equals its place in the list, which lets the other tests use one number as both
  // list position and recorded id.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(level().Robots[static_cast<std::size_t>(i)]->INDEX, i);
  ASSERT_TRUE(level().Effects);
  EXPECT_EQ(level().Effects->effects.size(), 9u);
  EXPECT_NEAR(hero().transform().position().x, 0.0f, 1.0f) << "the run starts at checkpoint 0";
  EXPECT_EQ(engine::Physics2D::gravity(), (engine::Vector2{0.0f, -30.0f})) << "the level's chosen pull";
}

TEST_F(ConveyorChaosTest, TheFirstTubeRecordsTheRunAndTheSpikePitKillsByName) {
  PutHero({32.0f, 1.0f});
  EXPECT_EQ(gm().CHECKPOINT_INDEX, 1);

  PutHero({44.0f, -2.0f});
  EXPECT_FALSE(hero().health->isAlive());
  EXPECT_EQ(gm().LastDeathHazard.value_or(""), "SpikesFerr");
}

TEST_F(ConveyorChaosTest, BotsBankedAtATubeSurviveADeathAndLaterOnesAreLost) {
  level().Robots[5]->onBotCollected();
  level().Robots[2]->onBotCollected();
  // Bot 5 was collected before bot 2, yet the ids come out in ascending order.
  EXPECT_EQ(gm().RobotIDs, (std::vector<int>{2, 5}));
  // Gives the bots time to become followers before the tube is reached, so that there is something
  // to bank.
  game.RunFor(2.5);
  PutHero({32.0f, 1.0f});
  ASSERT_TRUE(gm().CHECKPOINT_STATS);
  EXPECT_EQ(gm().CHECKPOINT_STATS->ROBOT_IDS, (std::vector<int>{2, 5}));
  EXPECT_TRUE(hero().followingRobots.empty()) << "banked into the tube";

  level().Robots[0]->onBotCollected();
  game.RunFor(2.5);
  ASSERT_EQ(hero().followingRobots.size(), 1u);
  engine::Ref<CollectableRobot> follower = hero().followingRobots[0];
  // Kept to recognise the reload: this reference tests false once the old level manager is gone.
  engine::Ref<LevelManager> before = gm().LevelManager;
  PutHero({44.0f, -2.0f});
  ASSERT_FALSE(hero().health->isAlive());
  ASSERT_TRUE(follower);
  EXPECT_TRUE(follower->wasUnpacked) << "the follower falls away";
  EXPECT_FALSE(follower->followTransform);

  // All three conditions are needed: the old level gone, a new one in place and the hero alive in
  // it.
  ASSERT_TRUE(game.RunUntil([&] { return !before && gm().LevelManager && hero().health->isAlive(); }, 900));
  game.Frames(2);
  // Bot 0 was collected after the tube, so it is missing here while 2 and 5 come back from the
  // checkpoint's copy.
  EXPECT_EQ(gm().RobotIDs, (std::vector<int>{2, 5})) << "the respawn returns to the checkpoint's bots";
  EXPECT_EQ(gm().CHECKPOINT_INDEX, 1);
  EXPECT_TRUE(level().Robots[2]->wasAlreadyCollected);
  EXPECT_FALSE(level().Robots[0]->wasAlreadyCollected);
}

}  // namespace
