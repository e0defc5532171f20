// The road from the boot to the hub played by a recorded input replay through the real loop:
// the title, a new game in the second slot, a quick reset in world 1 level 1, the level to its
// exit, the results and the hub.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "flow/Managers/GameManager.h"
#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace {

nlohmann::json ReadDocument(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in.good()) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(RoadReplayTest, TheRecordTakesANewGameThroughALevelWithADeathToTheHub) {
  engine::LogCapture log;
  testsupport::GameHarness game(replays::HarnessOptions());
  // The recording's pad: it also gives the title's press-to-start, which reads the controllers'
  // own buttons rather than the recorded actions.
  engine::Joystick& pad = game.Pad();
  ASSERT_TRUE(game.input().StartReplay(replays::FixtureFile("road.replay")));
  for (long long frame = 0; !game.input().replayFinished() && frame < 20000; ++frame) {
    pad.SetButton(engine::GamepadElement::Start, frame == replays::k_RoadPressStartStep);
    game.Frame();
  }
  ASSERT_TRUE(game.input().replayFinished());

  std::vector<std::string> states;
  for (const engine::LogEntry& entry : log.Entries()) {
    if (entry.level == engine::LogLevel::Info && entry.message.rfind("Game state: ", 0) == 0)
      states.push_back(entry.message);
  }
  EXPECT_EQ(states, (std::vector<std::string>{
                        "Game state: InMenu (scenes/00.01 Title.json)",
                        "Game state: InLevel (scenes/01.01 Conveyor Chaos.json)",
                        "Game state: InLevel (scenes/01.01 Conveyor Chaos.json)",
                        "Game state: InMenu (scenes/00.03 Level Complete.json)",
                        "Game state: InHub (scenes/00.02 Hub.json)",
                    }));
  ASSERT_TRUE(game.game());
  EXPECT_EQ(game.game()->GameState, GameState::InHub);
  EXPECT_EQ(game.game()->SaveManager.CurrentSaveSlot, replays::k_RoadSlot);

  // The hub's save is written in the background.
  nlohmann::json saved;
  ASSERT_TRUE(game.RunUntilReal(
      [&] {
        saved = ReadDocument(game.DataFile("savegamerelease1.json"));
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
