#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/input/GamepadElement.h"
#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace replaytest {

// Plays a record of the road from the boot to its end through the real loop. The recording's pad
// also gives the title's press-to-start, which reads the controllers' own buttons rather than the
// recorded actions. False when the record did not finish.
inline bool PlayRoadRecord(testsupport::GameHarness& game, const char* fixture) {
  engine::Joystick& pad = game.Pad();
  if (!game.input().StartReplay(replays::FixtureFile(fixture))) return false;
  for (long long frame = 0; !game.input().replayFinished() && frame < 20000; ++frame) {
    pad.SetButton(engine::GamepadElement::Start, frame == replays::k_RoadPressStartStep);
    game.Frame();
  }
  return game.input().replayFinished();
}

// The game states the game manager logged after its loads, in order.
inline std::vector<std::string> GameStates(const engine::LogCapture& log) {
  std::vector<std::string> states;
  for (const engine::LogEntry& entry : log.Entries()) {
    if (entry.level == engine::LogLevel::Info && entry.message.rfind("Game state: ", 0) == 0)
      states.push_back(entry.message);
  }
  return states;
}

// A stored document as JSON; null when it is missing or does not parse.
inline nlohmann::json ReadDocument(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in.good()) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace replaytest
