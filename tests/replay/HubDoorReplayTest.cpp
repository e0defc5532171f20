// A recorded run from the boot through a hub door: the title, a new game in the first slot,
// world 1 level 1 to its exit, the results, the hub with the unlock of the second door, and that
// door into world 1 level 2.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/LogCapture.h"
#include "flow/Managers/GameManager.h"
#include "tests/replay/RoadRecord.h"
#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace {

// Finds a level's record by a linear search. A missing or non-array list and an unmatched level
// both give null JSON, so callers check is_object() first. A record without WORLD or LEVEL reads
// as 0 there and can't match world 1.
nlohmann::json RecordOf(const nlohmann::json& save, int world, int level) {
  if (!save.contains("LEVEL_RECORDS") || !save["LEVEL_RECORDS"].is_array()) return nullptr;
  for (const nlohmann::json& record : save["LEVEL_RECORDS"]) {
    if (record.value("WORLD", 0) == world && record.value("LEVEL", 0) == level) return record;
  }
  return nullptr;
}

TEST(HubDoorReplayTest, TheRecordFinishesTheFirstLevelAndEntersTheSecondThroughItsNewlyOpenedDoor) {
  // Created before the harness, so the state lines logged from the boot onwards are captured.
  engine::LogCapture log;
  testsupport::GameHarness game(replays::HarnessOptions());
  ASSERT_TRUE(replaytest::PlayRoadRecord(game, "hubdoor.replay"));

  const std::vector<std::string> states = replaytest::GameStates(log);
  // The whole list is compared, so a load too many fails as well: a reset of the level, for
  // example, would add a second InLevel line.
  EXPECT_EQ(states, (std::vector<std::string>{
                        "Game state: InMenu (scenes/Title.json)",
                        "Game state: InCinematic (scenes/00.01 Intro Cinematic.json)",
                        "Game state: InLevel (scenes/01.01 Assembly Line.json)",
                        "Game state: InMenu (scenes/Level Complete.json)",
                        "Game state: InHub (scenes/Hub.json)",
                        "Game state: InLevel (scenes/01.02 Conveyor Chaos.json)",
                    }));
  ASSERT_TRUE(game.game());
  GameManager& gm = *game.game();
  EXPECT_EQ(gm.SaveManager.CurrentSaveSlot, replays::k_HubDoorSlot);
  ASSERT_TRUE(gm.CHECKPOINT_STATS.has_value());
  EXPECT_EQ(gm.CHECKPOINT_STATS->SCENE_ID, engine::BuildSettings::BuildIndexByPath(replays::k_W1L2))
      << "the door cleared the run for its own level";

  // The door's save: written in the background as the hero went in.
  nlohmann::json saved;
  // Each try reads the file again. A file that is missing gives null and one that is only half
  // written gives a discarded value; neither is an object, so the wait goes on until the return
  // point is there or the limit of 10 runs out.
  ASSERT_TRUE(game.RunUntilReal(
      [&] {
        saved = replaytest::ReadDocument(game.DataFile("savegamerelease0.json"));
        return saved.is_object() && saved.contains("HUB_DATA") && saved["HUB_DATA"].contains("LAST_POS") &&
               saved["HUB_DATA"]["LAST_POS"].is_object();
      },
      10.0))
      << "slot 0 holds no hub return point";
  const nlohmann::json& back = saved["HUB_DATA"]["LAST_POS"];
  EXPECT_NEAR(back.value("x", 0.0), replays::k_SecondDoorX, 1e-4) << back.dump();
  // The default of -1 makes a missing y fail, where a default of 0 would pass unnoticed.
  EXPECT_NEAR(back.value("y", -1.0), 0.0, 1e-4) << back.dump();

  const nlohmann::json first = RecordOf(saved, 1, 1);
  ASSERT_TRUE(first.is_object()) << "slot 0 has no record of world 1 level 1";
  EXPECT_EQ(first.value("COMPLETED_COUNT", 0), 1) << first.dump();
  // The defaults here are chosen to fail: a record without DEATHS reads as -1, not as the expected
  // 0.
  EXPECT_EQ(first.value("DEATHS", -1), 0) << first.dump();
  EXPECT_GT(first.value("TIME", -1.0), 0.0) << first.dump();
  ASSERT_TRUE(first.contains("ROBOT_IDS") && first["ROBOT_IDS"].is_array());
  EXPECT_FALSE(first["ROBOT_IDS"].empty()) << first.dump();
  EXPECT_TRUE(gm.BOTS_TO_UNLOCK.empty()) << "the rack's animation took the new bots";

  const nlohmann::json second = RecordOf(saved, 1, 2);
  ASSERT_TRUE(second.is_object()) << "slot 0 has no record of world 1 level 2";
  // The second level has a record although it was never finished: the unlock alone is stored, with
  // a completed count of 0.
  EXPECT_TRUE(second.value("UNLOCKED", false)) << "the second door's unlock is remembered: " << second.dump();
  EXPECT_EQ(second.value("COMPLETED_COUNT", -1), 0) << second.dump();
}

}  // namespace
