/*
 * Loads a board through a chain of callbacks and reports new times to it. FetchData asks for the
 * top scores, onScores looks up the users behind them, and onProfiles stores the rows and starts
 * the same two steps for the rows centred on the player. The centred flag travels through the
 * chain to tell the passes apart, and finishFetch ends it. Each callback holds a weak pointer, so
 * a pending request does not keep the board alive.
 */
#include "services/LeaderboardSystem/AndroidLeaderboard.h"

#include <utility>

#include "engine/gameservices/GameServices.h"

namespace Velmora {
namespace {
using engine::Leaderboards;
}  // namespace

bool AndroidLeaderboard::IsAccountConnected() const { return engine::GameServices::Current().IsSignedIn(); }

void AndroidLeaderboard::FetchData() {
  // The flags are the only guard against two fetches of one board at once.
  if (dataFetched || isDownloadingEntries) return;
  // Set before the request goes out, so a second FetchData made while the answer is pending
  // returns at once.
  isDownloadingEntries = true;
  loadScores(false);
}

void AndroidLeaderboard::loadScores(bool centred) {
  std::weak_ptr<AndroidLeaderboard> self = weak_from_this();
  engine::GameServices::Current().leaderboards().LoadScores(
      id_, centred ? Leaderboards::Start::PlayerCentered : Leaderboards::Start::TopScores, k_RowsPerLoad,
      Leaderboards::Collection::Public, Leaderboards::TimeSpan::AllTime,
      [self, centred](engine::LeaderboardScoreData scores) {
        if (auto board = self.lock()) board->onScores(centred, std::move(scores));
      });
}

void AndroidLeaderboard::onScores(bool centred, engine::LeaderboardScoreData scores) {
  // No rows, whether the board is empty or the load failed: the fetch is done, and the rows
  // already held stay.
  if (scores.scores.empty()) {
    // An empty first pass also skips the centred one, because only onProfiles starts that.
    finishFetch();
    return;
  }
  // Scores carry only user ids, so the names need a second request. The scores move into its
  // callback because the answer brings profiles alone.
  std::vector<std::string> userIds;
  userIds.reserve(scores.scores.size());
  for (const engine::LeaderboardScore& score : scores.scores) userIds.push_back(score.userId);
  std::weak_ptr<AndroidLeaderboard> self = weak_from_this();
  engine::GameServices::Current().leaderboards().LoadUsers(
      userIds, [self, centred, scores = std::move(scores)](std::vector<engine::UserProfile> profiles) {
        if (auto board = self.lock()) board->onProfiles(centred, scores, profiles);
      });
}

void AndroidLeaderboard::onProfiles(bool centred, const engine::LeaderboardScoreData& scores,
                                    const std::vector<engine::UserProfile>& profiles) {
  const std::string me = engine::GameServices::Current().LocalUserId();
  if (centred) {
    scoresNearUser_ = Rows(scores, profiles, me);
    finishFetch();
    return;
  }
  topScores_ = Rows(scores, profiles, me);
  // The total is taken from the first pass only; the centred pass leaves it alone.
  totalEntries_ = static_cast<std::uint32_t>(scores.approxCount);
  // The download flag stays set through this second pass, so the board counts as downloading until
  // both are done.
  loadScores(true);
}

void AndroidLeaderboard::finishFetch() {
  dataFetched = true;
  isDownloadingEntries = false;
}

// Makes one row per score, in the order of the scores, whatever order the profiles come in. Ten
// scores with eight matching profiles still give ten rows, two of them without a name.
std::vector<LeaderboardEntryData> AndroidLeaderboard::Rows(const engine::LeaderboardScoreData& scores,
                                                           const std::vector<engine::UserProfile>& profiles,
                                                           const std::string& currentUserId) {
  std::vector<LeaderboardEntryData> rows;
  rows.reserve(scores.scores.size());
  for (const engine::LeaderboardScore& score : scores.scores) {
    std::optional<std::string> name;
    for (const engine::UserProfile& profile : profiles) {
      if (profile.id == score.userId) {
        name = profile.userName;
        break;
      }
    }
    // A signed-out player has no id, and so owns no row.
    const bool mine = !currentUserId.empty() && score.userId == currentUserId;
    rows.emplace_back(std::move(name), score.rank, static_cast<std::uint32_t>(score.value), mine);
  }
  return rows;
}

void AndroidLeaderboard::UpdateScore(std::uint32_t milliseconds) {
  isUploadingEntries = true;
  std::weak_ptr<AndroidLeaderboard> self = weak_from_this();
  engine::GameServices::Current().leaderboards().ReportScore(milliseconds, id_, [self](bool success) {
    auto board = self.lock();
    if (!board) return;
    // Cleared before the result is looked at, so a failed report does not leave the board marked
    // as uploading.
    board->isUploadingEntries = false;
    if (!success) return;
    // FetchData returns early while this is true, so it must be cleared first for the new score to
    // be loaded.
    board->dataFetched = false;
    board->FetchData();
  });
}

}  // namespace Velmora
