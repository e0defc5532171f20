/*
 * Keeps the rows sorted by ascending time and numbers them from 1 after each load or new score.
 * Both score methods append the new row, sort and then rank; they differ in how they treat equal
 * times and the current-user mark.
 */
#include "services/LeaderboardSystem/LocalLeaderboard.h"

#include <algorithm>

#include "foundation/Util/BasicUtils.h"

namespace Velmora {

// The rows are not sorted here, so they must arrive best first.
void LocalLeaderboard::Initialize(const std::string& key, std::vector<LeaderboardEntryData> rows) {
  id = key;
  topScores_ = std::move(rows);
  rankInOrder();
}

void LocalLeaderboard::UpdateScore(std::uint32_t milliseconds) {
  // The rank of 1 is a placeholder that rankInOrder overwrites. With 50000 and 60000 on the board,
  // 55000 ends up second and 60000 moves to rank 3.
  topScores_.emplace_back(std::string(k_PlayerName), 1u, milliseconds, false);
  topScores_ = BasicUtils::DistinctBy(topScores_, [](const LeaderboardEntryData& row) { return row.Score; });
  std::stable_sort(topScores_.begin(), topScores_.end(),
                   [](const LeaderboardEntryData& a, const LeaderboardEntryData& b) { return a.Score < b.Score; });
  rankInOrder();
}

void LocalLeaderboard::UpdateScore(std::uint32_t milliseconds, const std::string& userName) {
  topScores_.emplace_back(userName, 1u, milliseconds, false);
  // The stable sort leaves a new time behind older rows with the same time.
  std::stable_sort(topScores_.begin(), topScores_.end(),
                   [](const LeaderboardEntryData& a, const LeaderboardEntryData& b) { return a.Score < b.Score; });
  rankInOrder();
  for (LeaderboardEntryData& row : topScores_) {
    // Each row is marked afresh, so marks from an earlier submission are cleared; a row without a
    // name never matches.
    row.IsCurrentUser = row.Score == milliseconds && row.Username == userName;
  }
}

void LocalLeaderboard::rankInOrder() {
  std::uint32_t rank = 1;
  for (LeaderboardEntryData& row : topScores_) row.GlobalRank = rank++;
}

}  // namespace Velmora
