#pragma once

#include <cstdint>
#include <string_view>

namespace Velmora {

class ILeaderboard;

// The per-level time leaderboard service. World and level are the two-digit texts of a level
// scene's name; scores are milliseconds, lower is better.
class ILeaderboardSystem {
 public:
  virtual ~ILeaderboardSystem() = default;
  virtual void InitSystem() = 0;
  virtual void ShutdownSystem() = 0;
  virtual void SetLeaderboardScore(std::string_view world, std::string_view level, std::uint32_t milliseconds) = 0;
  // None when the level has no board (or the service cannot hand one out now).
  virtual ILeaderboard* GetLeaderboard(std::string_view world, std::string_view level) = 0;
  virtual bool IsAccountConnected() const = 0;
};

}  // namespace Velmora
