// World 1 level 1 played from its start to the exit by a recorded input replay, headless on the
// real content: the record's run must reach the same end and be merged into the save.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/BuildSettings.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace {

TEST(W1L1ReplayTest, TheRecordPlaysTheLevelToTheExitAndTheResultsMergeTheRun) {
  testsupport::GameHarness game(replays::HarnessOptions());
  ASSERT_TRUE(replays::EnterW1L1(game));
  GameManager& gm = *game.game();
  const int levelIndex = engine::BuildSettings::BuildIndexByPath(replays::k_W1L1);

  ASSERT_TRUE(game.input().StartReplay(replays::FixtureFile("w1l1.replay")));
  bool exitReached = false;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        const int exitIndex = gm.LevelManager ? static_cast<int>(gm.LevelManager->Checkpoints.size()) - 1 : -2;
        exitReached = exitReached || (gm.LevelManager && gm.CHECKPOINT_INDEX == exitIndex);
        return game.input().replayFinished();
      },
      20000));
  EXPECT_TRUE(exitReached) << "the replayed run never reached the exit";
  ASSERT_TRUE(game.RunUntil([&] { return game.SettledIn(replays::k_Results); }, 300));
  EXPECT_EQ(gm.DeathCount, 0) << "the hero died on the way";

  ASSERT_NE(gm.GameData(), nullptr);
  const LevelSaveData& stored = GameDataExtensionMethods::GetOrCreateLevelRecord(*gm.GameData(), levelIndex);
  EXPECT_GT(stored.TIME, 0.0f);
  EXPECT_EQ(stored.DEATHS, 0);
  EXPECT_EQ(stored.GRAPPLES, 16);
  EXPECT_EQ(stored.ROBOT_IDS, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(stored.COMPLETED_COUNT, 1);
  EXPECT_EQ(gm.LAST_COMPLETE_LEVEL_ID, levelIndex);
}

}  // namespace
