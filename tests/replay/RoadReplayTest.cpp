// The road from the boot to the hub played by a recorded input replay through the real loop:
// the title, a new game in the second slot, a quick reset in world 1 level 1, the level to its
// exit, the results and the hub.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "flow/Managers/GameManager.h"
#include "tests/replay/RoadRecord.h"
#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace {

TEST(RoadReplayTest, TheRecordTakesANewGameThroughALevelWithADeathToTheHub) {
  engine::LogCapture log;
  testsupport::GameHarness game(replays::HarnessOptions());
  ASSERT_TRUE(replaytest::PlayRoadRecord(game, "road.replay"));

  const std::vector<std::string> states = replaytest::GameStates(log);
  EXPECT_EQ(states, (std::vector<std::string>{
                        "Game state: InMenu (scenes/Title.json)",
                        "Game state: InCinematic (scenes/00.01 Intro Cinematic.json)",
                        "Game state: InLevel (scenes/01.01 Assembly Line.json)",
                        "Game state: InLevel (scenes/01.01 Assembly Line.json)",
                        "Game state: InMenu (scenes/Level Complete.json)",
                        "Game state: InHub (scenes/Hub.json)",
                    }));
  ASSERT_TRUE(game.game());
  EXPECT_EQ(game.game()->GameState, GameState::InHub);
  EXPECT_EQ(game.game()->SaveManager.CurrentSaveSlot, replays::k_RoadSlot);

  // The hub's save is written in the background.
  nlohmann::json saved;
  ASSERT_TRUE(game.RunUntilReal(
      [&] {
        saved = replaytest::ReadDocument(game.DataFile("savegamerelease1.json"));
        return saved.is_object() && saved.value("TOTAL_DEATHS", 0) == 1;
      },
      10.0))
      << "slot 1 does not hold the quick reset's death";
  ASSERT_TRUE(saved.contains("LEVEL_RECORDS") && saved["LEVEL_RECORDS"].is_array());
  nlohmann::json record;
  for (const nlohmann::json& level : saved["LEVEL_RECORDS"]) {
    if (level.value("WORLD", 0) == 1 && level.value("LEVEL", 0) == 1) record = level;
  }
  ASSERT_TRUE(record.is_object()) << "slot 1 has no record of world 1 level 1";
  EXPECT_EQ(record.value("COMPLETED_COUNT", 0), 1) << record.dump();
  EXPECT_EQ(record.value("DEATHS", -1), 0) << record.dump();
  EXPECT_GT(record.value("TIME", -1.0), 0.0) << record.dump();
}

}  // namespace
