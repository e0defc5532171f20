/*
 * Plays the booted game through the ways a run can end: a death that reloads at the checkpoint, a
 * quick reset that clears the run, a scene change that overtakes a waiting reload, and the exit
 * that leads to the results. Each test sets the run's counters on the game manager, triggers the
 * ending and lets game time pass. A Ref to the level manager taken beforehand reveals a reload,
 * because it turns false once that object is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/camera/ForwardFocus.h"
#include "engine/core/Time.h"
#include "engine/input/GamepadElement.h"
#include "level/CollectableRobot.h"
#include "level/Props/SavePoint.h"
#include "tests/flow/Managers/LevelManagerFixture.h"

using levelrun::LevelRunTest;

namespace {

// Kills the hero as a hazard does: its whole current health.
void Kill(Health& health) { health.Hurt(health.currentHealth()); }

}  // namespace

TEST_F(LevelRunTest, DeathReloadsAtTheLastCheckpointWithTheDeathCounted) {
  ASSERT_TRUE(EnterLevel());
  game.RunFor(0.5);
  gm().GrappleCount = 4;
  gm().RobotIDs = {1};
  // The checkpoint takes a copy of the bots freed so far, here {1}, and the respawn goes back to
  // that copy.
  level()->SetCheckpointData(2);
  gm().RobotIDs = {1, 4};  // freed after the checkpoint: lost at the respawn
  const float timeAtDeath = gm().LevelTime;
  ASSERT_GT(timeAtDeath, 0.0f);
  const engine::Ref<LevelManager> before = gm().LevelManager;

  Kill(health());
  EXPECT_EQ(gm().DeathCount, 1);
  EXPECT_EQ(gm().GameData()->TOTAL_DEATHS, 1);
  EXPECT_FALSE(game.MapsEnabled(InputConsts::Category::UI));

  // Nothing reloads before the 1 s wait is over.
  game.RunFor(0.9);
  EXPECT_TRUE(before);

  ASSERT_TRUE(RunUntilReloaded(before));
  // The death came after the checkpoint, yet it survives the reload: the count was 0 at the
  // checkpoint and stays 1. Only the bots are set back, from {1, 4} to {1}.
  EXPECT_EQ(gm().DeathCount, 1);
  EXPECT_EQ(gm().GrappleCount, 4);
  EXPECT_GE(gm().LevelTime, timeAtDeath);
  EXPECT_EQ(gm().RobotIDs, (std::vector<int>{1}));
  EXPECT_EQ(gm().CHECKPOINT_INDEX, 2);
  EXPECT_NEAR(HeroPosition().x, level()->Checkpoints[2].position.x, 0.01f);
  EXPECT_TRUE(health().isAlive());
  EXPECT_TRUE(level()->Robots[1]->wasAlreadyCollected);
  EXPECT_FALSE(level()->Robots[4]->wasAlreadyCollected);
}

TEST_F(LevelRunTest, QuickResetCountsOneDeathAndTheReloadStartsAfresh) {
  ASSERT_TRUE(EnterLevel());
  level()->SetCheckpointData(2);
  gm().DeathCount = 2;
  const engine::Ref<LevelManager> before = gm().LevelManager;

  // The restart goes through a death first and clears the run afterwards. The total in the save
  // therefore rises to 1, while the run's count goes from 2 to 0 and not to 3.
  gm().RestartLevel();
  EXPECT_EQ(gm().GameData()->TOTAL_DEATHS, 1);
  EXPECT_FALSE(health().isAlive());
  EXPECT_EQ(gm().DeathCount, 0) << "the run is cleared after the death's first step";
  EXPECT_EQ(gm().CHECKPOINT_INDEX, -1);

  ASSERT_TRUE(RunUntilReloaded(before));
  EXPECT_EQ(gm().GameData()->TOTAL_DEATHS, 1);
  EXPECT_EQ(gm().DeathCount, 0);
  // The cleared index of -1 resolves to checkpoint 0, so the tube at 2 no longer counts.
  EXPECT_EQ(level()->GetCheckpointIndex(), 0);
  EXPECT_NEAR(HeroPosition().x, level()->Checkpoints[0].position.x, 0.01f);
}

TEST_F(LevelRunTest, QuickResetFromThePadDuringTheDeathWaitClearsTheRunWithoutASecondDeath) {
  ASSERT_TRUE(EnterLevel());
  level()->SetCheckpointData(2);
  const engine::Ref<LevelManager> before = gm().LevelManager;
  Kill(health());
  ASSERT_EQ(gm().DeathCount, 1);
  // The gameplay maps are on during the wait, so the quick reset action is heard.
  game.RunFor(0.3);
  ASSERT_TRUE(game.MapsEnabled(InputConsts::Category::Default));
  // The hero is already dead here, so the tap must only clear the run. The total stays at 1, and
  // the pending reload now leads to checkpoint 0 instead of 2.
  game.TapPad(engine::GamepadElement::Back);

  EXPECT_EQ(gm().GameData()->TOTAL_DEATHS, 1);
  EXPECT_EQ(gm().DeathCount, 0);
  EXPECT_EQ(gm().CHECKPOINT_INDEX, -1);
  ASSERT_TRUE(RunUntilReloaded(before));
  EXPECT_EQ(gm().DeathCount, 0);
  EXPECT_EQ(gm().GameData()->TOTAL_DEATHS, 1);
  EXPECT_NEAR(HeroPosition().x, level()->Checkpoints[0].position.x, 0.01f);
}

TEST_F(LevelRunTest, ADeathReloadGivesWayToASceneChangeStartedDuringTheWait) {
  ASSERT_TRUE(EnterLevel());
  Kill(health());
  game.RunFor(0.3);
  // Leaving the level from the pause screen during the wait.
  gm().ClearCheckpointData(-1);
  ASSERT_TRUE(game.LoadAndSettle(levelrun::k_Hub));
  // The Ref is taken once the hub has settled, and the 2 s that follow outlast the 1 s death wait.
  // The scene check alone would not notice a reload, because a reloaded hub is still the hub.
  const engine::Ref<LevelManager> hub = gm().LevelManager;
  game.RunFor(2.0);
  EXPECT_TRUE(game.InScene(levelrun::k_Hub));
  EXPECT_TRUE(hub) << "the hub was reloaded by the death";
}

TEST_F(LevelRunTest, TheExitRecordsTheRunAndTheResultsMergeItAndContinueToTheHub) {
  ASSERT_TRUE(EnterLevel());
  // Bot 0 is in the record before the run ends. The run brings {0, 3}, so the merge reports only 3
  // as newly unlocked.
  record(levelIndex).ROBOT_IDS = {0};
  gm().DeathCount = 2;
  gm().GrappleCount = 11;
  gm().RobotIDs = {0, 3};
  SavePoint& exit = *level()->Checkpoints[3].savePoint;
  hero().TeleportToPosition(exit.transform().position() + engine::Vector3{-1.0f, 0.0f, 0.0f});
  game.RunFor(0.5);
  engine::CameraRig* rig = engine::CameraRig::Find();
  ASSERT_NE(rig, nullptr);
  auto* focus = rig->gameObject().GetComponent<engine::ForwardFocus>();
  ASSERT_NE(focus, nullptr);
  // Switched on here so that the later check can see the exit switch it off.
  focus->maintainInfluenceOnStop = true;
  const float sizeBefore = rig->rigSize();
  exit.SetCheckpoint();  // the hero walks in once the exit is open
  // Read with no frame in between, so it is the exact time at which the exit stopped the timer.
  // The statistics and the stored record are both compared with it.
  const float runTime = gm().LevelTime;
  EXPECT_EQ(gm().CHECKPOINT_INDEX, 3);
  EXPECT_FLOAT_EQ(gm().CHECKPOINT_STATS->TIME, runTime);

  EXPECT_TRUE(rig->isZooming());

  // The timer has stopped and the hero stands in the exit; the results come after 1 s and a 2 s fade.
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(gm().LevelTime, runTime);
  EXPECT_NEAR(HeroPosition().x, exit.transform().position().x, 0.01f);
  EXPECT_NEAR(rig->rigSize(), sizeBefore - 6.0f, 0.01f);
  EXPECT_FALSE(focus->maintainInfluenceOnStop);
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(levelrun::k_Results); }, 600));

  const LevelSaveData& stored = record(levelIndex);
  EXPECT_FLOAT_EQ(stored.TIME, runTime);
  EXPECT_EQ(stored.DEATHS, 2);
  EXPECT_EQ(stored.GRAPPLES, 11);
  EXPECT_EQ(stored.ROBOT_IDS, (std::vector<int>{0, 3}));
  EXPECT_EQ(stored.COMPLETED_COUNT, 1);
  EXPECT_EQ(gm().BOTS_TO_UNLOCK, (std::vector<int>{3}));
  EXPECT_EQ(gm().LAST_COMPLETE_LEVEL_ID, levelIndex);
  // The run is cleared for the finished level.
  EXPECT_EQ(gm().CHECKPOINT_STATS->SCENE_ID, levelIndex);
  EXPECT_FLOAT_EQ(gm().CHECKPOINT_STATS->TIME, 0.0f);
  // The fresh statistics start from the merged record, so the bots are present although the time
  // is back to 0.
  EXPECT_EQ(gm().CHECKPOINT_STATS->ROBOT_IDS, (std::vector<int>{0, 3}));

  // The written save holds the merged record (the write finishes in the background).
  auto savedCompletions = [this]() -> int {
    std::ifstream file(game.DataFile("savegamerelease1.json"));
    if (!file.good()) return -1;
    // Parsing without exceptions turns a half-written file into a discarded value, which is not an
    // object. The result is then -1 and the wait below simply tries again.
    const nlohmann::json saved = nlohmann::json::parse(file, nullptr, false);
    if (!saved.is_object() || !saved.contains("LEVEL_RECORDS")) return -1;
    for (const auto& r : saved["LEVEL_RECORDS"]) {
      // The default of -2 cannot match, since the fixture requires levelIndex to be at least 0.
      if (r.value("SCENE_ID", -2) == levelIndex) return r.value("COMPLETED_COUNT", 0);
    }
    return -1;
  };
  EXPECT_TRUE(game.RunUntilReal([&] { return savedCompletions() == 1; }, 10.0))
      << "the stored record shows " << savedCompletions() << " completions";

  game.TapPad(engine::GamepadElement::ButtonSouth);
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(levelrun::k_Hub); }, 600));
}

TEST_F(LevelRunTest, AQuickResetAfterTheExitLeavesTheFinishedRunToTheResults) {
  ASSERT_TRUE(EnterLevel());
  gm().DeathCount = 1;
  game.RunFor(0.5);
  SavePoint& exit = *level()->Checkpoints[3].savePoint;
  hero().TeleportToPosition(exit.transform().position() + engine::Vector3{-1.0f, 0.0f, 0.0f});
  game.Frames(2);
  exit.SetCheckpoint();
  const float runTime = gm().LevelTime;
  game.RunFor(0.3);
  // The tap comes 0.3 s after the exit, well before the results appear. It must neither kill the
  // hero nor clear the run, or the time and the one death would be missing from the record checked
  // below.
  game.TapPad(engine::GamepadElement::Back);
  EXPECT_TRUE(health().isAlive());
  EXPECT_EQ(gm().GameData()->TOTAL_DEATHS, 0);

  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(levelrun::k_Results); }, 600));
  EXPECT_FLOAT_EQ(record(levelIndex).TIME, runTime);
  EXPECT_EQ(record(levelIndex).DEATHS, 1);
}
