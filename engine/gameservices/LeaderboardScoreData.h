#pragma once

#include <cstdint>
#include <vector>

#include "engine/gameservices/LeaderboardScore.h"

namespace engine {

// The answer to a score load: the rows asked for (none when the board is empty or the load
// failed) and roughly how many rows the whole board holds.
struct LeaderboardScoreData {
  std::vector<LeaderboardScore> scores;
  std::uint64_t approxCount = 0;
};

}  // namespace engine
