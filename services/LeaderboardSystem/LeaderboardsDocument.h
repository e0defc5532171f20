#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/LeaderboardSystem/LeaderboardEntryData.h"

namespace Velmora {

// The device-only leaderboards document: one member per board key, in board order, each the
// board's rows best first. Compact JSON; every row carries "Username" (text or null),
// "GlobalRank", "Score" and "IsCurrentUser" in that order.
class LeaderboardsDocument {
 public:
  using Board = std::pair<std::string, std::vector<LeaderboardEntryData>>;

  std::vector<Board> boards;  // in document order

  // The rows stored under the key; none when the document has no such member.
  const std::vector<LeaderboardEntryData>* Find(std::string_view key) const;

  std::string ToJson() const;
  // None for an empty or null text; for anything that is not that shape (a member that is not
  // a list of rows, a row without its four values or with one of the wrong type, a number
  // outside 0..4294967295), none with the reason in *error, so the store keeps the document aside.
  static std::optional<LeaderboardsDocument> FromJson(std::string_view text, std::string* error);
};

}  // namespace Velmora
