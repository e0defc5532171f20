/*
 * An inert board for callers that need an object but no working leaderboard. The setters store
 * their values and the getters return them, yet the status answers are fixed: it never reports
 * being initialised or having entries. Fetching and submitting do nothing.
 */
#pragma once

#include "services/LeaderboardSystem/ILeaderboard.h"

namespace Velmora {

// A board that answers everything and never holds a row.
class StubbedLeaderboard final : public ILeaderboard {
 public:
  // Gives "0" until categoryID is set from outside.
  std::string ID() const override { return std::to_string(categoryID); }
  void Initialize(const std::string&) override {}
  void FetchData() override {}
  // The number last set, independent of how many rows the lists hold.
  std::uint32_t totalEntries() const override { return totalEntries_; }
  void SetTotalEntries(std::uint32_t value) override { totalEntries_ = value; }
  const std::vector<LeaderboardEntryData>& topScores() const override { return topScores_; }
  void SetTopScores(std::vector<LeaderboardEntryData> rows) override { topScores_ = std::move(rows); }
  const std::vector<LeaderboardEntryData>& scoresNearUser() const override { return scoresNearUser_; }
  void SetScoresNearUser(std::vector<LeaderboardEntryData> rows) override { scoresNearUser_ = std::move(rows); }
  bool IsInitialized() const override { return false; }
  bool IsDownloading() const override { return isDownloadingEntries; }
  bool IsUploading() const override { return isUploadingEntries; }
  // Stays false even after SetTopScores has stored rows.
  bool HasEntries() const override { return false; }
  void UpdateScore(std::uint32_t) override {}
  bool IsApiInitialized() const { return false; }

  std::uint32_t categoryID = 0;
  // Nothing in this class changes these two flags; they are public for others to set.
  bool isDownloadingEntries = false;
  bool isUploadingEntries = false;

 private:
  std::uint32_t totalEntries_ = 0;
  std::vector<LeaderboardEntryData> topScores_;
  std::vector<LeaderboardEntryData> scoresNearUser_;
};

}  // namespace Velmora
