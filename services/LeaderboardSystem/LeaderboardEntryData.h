#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Velmora {

// One board row. The user name is absent when no profile matched the row's user.
struct LeaderboardEntryData {
  LeaderboardEntryData() = default;
  LeaderboardEntryData(std::optional<std::string> username, std::uint32_t globalRank, std::uint32_t score, bool isCurrentUser)
      : Username(std::move(username)), GlobalRank(globalRank), Score(score), IsCurrentUser(isCurrentUser) {}

  std::optional<std::string> Username;
  std::uint32_t GlobalRank = 0;
  std::uint32_t Score = 0;  // level time in milliseconds
  bool IsCurrentUser = false;

  bool operator==(const LeaderboardEntryData&) const = default;
};

}  // namespace Velmora
