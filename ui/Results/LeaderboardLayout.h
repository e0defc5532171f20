#pragma once

#include <array>
#include <optional>

#include "services/LeaderboardSystem/LeaderboardEntryData.h"

namespace Velmora {
class ILeaderboard;
}

// Which rows of a board the panel's eight lines show, and which dividers: the top of the board,
// or, for a player below the first seven of a board of nine or more, the top five and then, under
// the thick divider, three of the rows around the player: the one before, the player's, the one
// after.
struct LeaderboardLayout {
  static constexpr int k_MaxEntries = 8;
  static constexpr int k_TopEntries = 5;
  static constexpr int k_NearEntries = 3;

  // What each of the eight lines shows; an empty line stays hidden.
  std::array<std::optional<Velmora::LeaderboardEntryData>, k_MaxEntries> lines;
  bool thinDivider = false;                         // after the first line
  bool thickDivider = false;                        // after the fifth line

  static LeaderboardLayout For(const Velmora::ILeaderboard& board);
};
