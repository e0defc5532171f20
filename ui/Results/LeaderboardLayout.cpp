#include "ui/Results/LeaderboardLayout.h"

#include <algorithm>
#include <cstddef>

#include "services/LeaderboardSystem/ILeaderboard.h"

LeaderboardLayout LeaderboardLayout::For(const Velmora::ILeaderboard& board) {
  LeaderboardLayout layout;
  const auto& top = board.topScores();
  const auto& near = board.scoresNearUser();
  layout.thinDivider = board.totalEntries() > 1;

  const std::size_t firstSeven = std::min<std::size_t>(top.size(), k_MaxEntries - 1);
  const bool playerNearTop =
      std::any_of(top.begin(), top.begin() + static_cast<std::ptrdiff_t>(firstSeven),
                  [](const Velmora::LeaderboardEntryData& row) { return row.IsCurrentUser; });
  if (playerNearTop || board.totalEntries() < k_MaxEntries + 1 || near.empty()) {
    for (std::size_t i = 0; i < top.size() && i < k_MaxEntries; ++i) layout.lines[i] = top[i];
    return layout;
  }
  layout.thickDivider = true;
  for (std::size_t i = 0; i < top.size() && i < k_TopEntries; ++i) layout.lines[i] = top[i];
  // The rows around the player come ten at a time with the player in the middle; the first
  // three of them would leave the player out, so the three lines are centred on the player's row.
  std::size_t first = 0;
  const auto mine = std::find_if(near.begin(), near.end(),
                                 [](const Velmora::LeaderboardEntryData& row) { return row.IsCurrentUser; });
  if (mine != near.end() && near.size() > static_cast<std::size_t>(k_NearEntries)) {
    const std::size_t index = static_cast<std::size_t>(mine - near.begin());
    first = std::min(index > 0 ? index - 1 : 0, near.size() - k_NearEntries);
  }
  for (std::size_t i = 0; first + i < near.size() && i < k_NearEntries; ++i) {
    layout.lines[k_TopEntries + i] = near[first + i];
  }
  return layout;
}
