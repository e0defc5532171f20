#pragma once

#include <string>

#include "services/LeaderboardSystem/ILeaderboard.h"

namespace Velmora {

// One level's board kept on the device: the player's own times, best first, one row per
// distinct time. It never downloads, so it always reads as fetched.
class LocalLeaderboard final : public ILeaderboard {
 public:
  static constexpr const char* k_PlayerName = "Player";

  std::string ID() const override { return id; }
  void Initialize(const std::string&) override {}
  // The board's key and its stored rows; ranks are given anew from the row order.
  void Initialize(const std::string& key, std::vector<LeaderboardEntryData> rows);
  void FetchData() override {}
  std::uint32_t totalEntries() const override { return static_cast<std::uint32_t>(topScores_.size()); }
  void SetTotalEntries(std::uint32_t) override {}
  const std::vector<LeaderboardEntryData>& topScores() const override { return topScores_; }
  void SetTopScores(std::vector<LeaderboardEntryData> rows) override { topScores_ = std::move(rows); }
  const std::vector<LeaderboardEntryData>& scoresNearUser() const override { return scoresNearUser_; }
  void SetScoresNearUser(std::vector<LeaderboardEntryData> rows) override { scoresNearUser_ = std::move(rows); }
  bool IsInitialized() const override { return true; }
  bool IsDownloading() const override { return false; }
  bool IsUploading() const override { return false; }
  bool HasEntries() const override { return !topScores_.empty(); }
  // A new time joins as "Player"; a time already on the board keeps its older row.
  void UpdateScore(std::uint32_t milliseconds) override;
  // A named time; equal times all stay, and the rows with this time and name are the player's.
  void UpdateScore(std::uint32_t milliseconds, const std::string& userName);
  bool IsApiInitialized() const { return true; }

  std::string id;

 private:
  void rankInOrder();

  std::vector<LeaderboardEntryData> topScores_;
  std::vector<LeaderboardEntryData> scoresNearUser_;
};

}  // namespace Velmora
