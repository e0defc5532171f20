#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One row of a leaderboard: whose score, its place on the whole board (1 is the best) and
// its value.
struct LeaderboardScore {
  std::string userId;
  std::uint32_t rank = 0;
  std::int64_t value = 0;
};

}  // namespace engine
