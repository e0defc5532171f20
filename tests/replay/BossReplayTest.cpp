// World 1's boss arena played from its start to the results by a recorded input replay, headless
// on the real content: the eight bots on the way, the three cog pulls, the defeat that records the
// exit, and the run merged into the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "tests/replay/BossRecord.h"
#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace {

// The arena is entered outside the record, so the replay has to begin from the state
// EnterBossArena leaves. The run is watched while the input plays, because the boss's counter, the
// game speed and the clock at the defeat can't be read back once the results are up.
TEST(BossReplayTest, TheRecordFreesTheBotsPullsTheCogThreeTimesAndTheDefeatEndsTheLevelAtItsExit) {
  testsupport::GameHarness game(replays::HarnessOptions());
  ASSERT_TRUE(replaytest::EnterBossArena(game));
  GameManager& gm = *game.game();
  const int levelIndex = engine::BuildSettings::BuildIndexByPath(replaytest::k_BossArena);
  ASSERT_GE(levelIndex, 0);

  ASSERT_TRUE(game.input().StartReplay(replays::FixtureFile("boss.replay")));
  // Holds each distinct pull count in the order it appeared: counts of 0, 0, 1, 1, 2, 3 over the
  // run end as {0, 1, 2, 3}, while a jump from 1 to 3 would leave out the 2 and fail the
  // comparison.
  std::vector<int> pullsSeen;
  bool exitRecorded = false;
  bool slowMotionSeen = false;
  float timeAtDefeat = -1.0f;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        if (const BossBot* boss = replaytest::FindBoss()) {
          if (pullsSeen.empty() || pullsSeen.back() != boss->numGrapples) pullsSeen.push_back(boss->numGrapples);
        }
        // Latched, since the speed is back at 1 by the results. The lower bound keeps a full stop
        // at speed 0 from counting as slow motion.
        slowMotionSeen = slowMotionSeen || (gm.GameSpeed() > 0.0f && gm.GameSpeed() < 0.5f);
        // Only the first sight of checkpoint 7 takes the time, so timeAtDefeat can be compared
        // with the stored TIME below.
        if (!exitRecorded && gm.LevelManager && gm.CHECKPOINT_INDEX == 7) {
          exitRecorded = true;
          timeAtDefeat = gm.LevelTime;
        }
        return game.input().replayFinished();
      },
      30000));
  EXPECT_EQ(pullsSeen, (std::vector<int>{0, 1, 2, 3})) << "the pulls were not taken one by one";
  EXPECT_TRUE(exitRecorded) << "the defeat never recorded the exit checkpoint";
  EXPECT_TRUE(slowMotionSeen) << "the defeat played no slow motion";
  ASSERT_TRUE(game.RunUntil([&] { return game.SettledIn(replays::k_Results); }, 600));
  EXPECT_EQ(gm.DeathCount, 0) << "the hero died in the fight";
  EXPECT_FLOAT_EQ(gm.GameSpeed(), 1.0f) << "the slow motion outlived the fight";

  ASSERT_NE(gm.GameData(), nullptr);
  const LevelSaveData& stored = GameDataExtensionMethods::GetOrCreateLevelRecord(*gm.GameData(), levelIndex);
  EXPECT_FLOAT_EQ(stored.TIME, timeAtDefeat) << "the clock stops at the defeat";
  EXPECT_GT(stored.TIME, 30.0f);
  EXPECT_EQ(stored.DEATHS, 0);
  EXPECT_EQ(stored.GRAPPLES, 11);
  EXPECT_EQ(stored.ROBOT_IDS, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(stored.COMPLETED_COUNT, 1);
  EXPECT_EQ(gm.LAST_COMPLETE_LEVEL_ID, levelIndex);
}

}  // namespace
