/*
 * Builds the inert boards and finds them by a number made from the world and level digits. Both
 * the building and the lookup go through parseBoardNumber, so they agree on the key.
 */
#include "services/LeaderboardSystem/StubbedLeaderboardSystem.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "foundation/Util/Constants.h"

namespace Velmora {
namespace {

// The digits as one unsigned number; 0 when they are not one.
std::uint32_t parseBoardNumber(const std::string& text) {
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // All of the text must be digits and fit 32 bits. The failure value 0 is no board's number, so
  // bad text simply finds nothing.
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void StubbedLeaderboardSystem::InitSystem() {
  for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
    for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
      std::string twoDigitLevel = (level < 10 ? "0" : "") + std::to_string(level);
      // World 1 and level 2 give "102"; a lookup with "01" and "02" parses "0102" to the same 102.
      leaderboardMap[parseBoardNumber(std::to_string(world) + twoDigitLevel)] = std::make_unique<StubbedLeaderboard>();
    }
  }
}

ILeaderboard* StubbedLeaderboardSystem::GetLeaderboard(std::string_view world, std::string_view level) {
  std::uint32_t number = parseBoardNumber(std::string(world) + std::string(level));
  auto it = leaderboardMap.find(number);
  if (it == leaderboardMap.end()) {
    engine::Log::Warning("GetLeaderboard: unmapped leaderboard: " + std::to_string(number));
    return nullptr;
  }
  return it->second.get();
}

}  // namespace Velmora
