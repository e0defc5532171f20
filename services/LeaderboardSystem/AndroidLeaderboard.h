#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gameservices/LeaderboardScoreData.h"
#include "engine/gameservices/UserProfile.h"
#include "services/LeaderboardSystem/ILeaderboard.h"

namespace Velmora {

// One level's board on the game services: the ten best rows and the ten around the player,
// fetched once until a score report succeeds. Always held by a shared pointer: an answer that
// arrives after the board was replaced finds it gone and is dropped.
class AndroidLeaderboard final : public ILeaderboard, public std::enable_shared_from_this<AndroidLeaderboard> {
 public:
  static constexpr int k_RowsPerLoad = 10;

  std::string ID() const override { return id_; }
  void Initialize(const std::string& id) override { id_ = id; }
  // Top rows, their names, then the rows around the player and theirs; started and not awaited.
  void FetchData() override;
  std::uint32_t totalEntries() const override { return totalEntries_; }
  void SetTotalEntries(std::uint32_t value) override { totalEntries_ = value; }
  const std::vector<LeaderboardEntryData>& topScores() const override { return topScores_; }
  void SetTopScores(std::vector<LeaderboardEntryData> rows) override { topScores_ = std::move(rows); }
  const std::vector<LeaderboardEntryData>& scoresNearUser() const override { return scoresNearUser_; }
  void SetScoresNearUser(std::vector<LeaderboardEntryData> rows) override { scoresNearUser_ = std::move(rows); }
  bool IsInitialized() const override { return !id_.empty() && dataFetched; }
  bool IsDownloading() const override { return isDownloadingEntries; }
  bool IsUploading() const override { return isUploadingEntries; }
  bool HasEntries() const override { return !topScores_.empty() || !scoresNearUser_.empty(); }
  // Reports the time; a report that succeeds fetches the board again.
  void UpdateScore(std::uint32_t milliseconds) override;
  bool IsAccountConnected() const;

  bool dataFetched = false;
  bool isDownloadingEntries = false;
  bool isUploadingEntries = false;

  // The rows of a score load, named from the profiles (none when no profile matches).
  static std::vector<LeaderboardEntryData> Rows(const engine::LeaderboardScoreData& scores,
                                                const std::vector<engine::UserProfile>& profiles,
                                                const std::string& currentUserId);

 private:
  void loadScores(bool centred);
  void onScores(bool centred, engine::LeaderboardScoreData scores);
  void onProfiles(bool centred, const engine::LeaderboardScoreData& scores, const std::vector<engine::UserProfile>& profiles);
  void finishFetch();

  std::string id_;
  std::uint32_t totalEntries_ = 0;
  std::vector<LeaderboardEntryData> topScores_;
  std::vector<LeaderboardEntryData> scoresNearUser_;
};

}  // namespace Velmora
