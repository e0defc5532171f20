/*
 * Stands in for the online leaderboard service with plain public fields that a test sets before
 * the panel or the layout reads them. The fake system hands out its one board for any world and
 * level, or null when told to be unreachable, and both fakes count or record the calls that tests
 * check. Nothing changes by itself: a fetch is counted but brings no rows. A helper builds ranked
 * rows with predictable names and times.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/LeaderboardSystem/ILeaderboard.h"
#include "services/LeaderboardSystem/ILeaderboardSystem.h"

namespace resultstest {

// A board whose every answer the test sets.
class FakeLeaderboard final : public Velmora::ILeaderboard {
 public:
  std::string ID() const override { return "fake"; }
  void Initialize(const std::string&) override {}
  void FetchData() override { ++fetches; }
  std::uint32_t totalEntries() const override { return total; }
  void SetTotalEntries(std::uint32_t value) override { total = value; }
  const std::vector<Velmora::LeaderboardEntryData>& topScores() const override { return top; }
  void SetTopScores(std::vector<Velmora::LeaderboardEntryData> rows) override { top = std::move(rows); }
  const std::vector<Velmora::LeaderboardEntryData>& scoresNearUser() const override { return near; }
  void SetScoresNearUser(std::vector<Velmora::LeaderboardEntryData> rows) override { near = std::move(rows); }
  bool IsInitialized() const override { return initialized; }
  bool IsDownloading() const override { return downloading; }
  bool IsUploading() const override { return uploading; }
  // Follows from the two row lists, not from the total, so a test can set a total that does not
  // match its rows.
  bool HasEntries() const override { return !top.empty() || !near.empty(); }
  void UpdateScore(std::uint32_t) override {}

  std::uint32_t total = 0;
  std::vector<Velmora::LeaderboardEntryData> top;
  std::vector<Velmora::LeaderboardEntryData> near;
  bool initialized = false;
  bool downloading = false;
  bool uploading = false;
  int fetches = 0;
};

// A service with one board for every level, or none, and a sign-in state the test sets.
class FakeLeaderboardSystem final : public Velmora::ILeaderboardSystem {
 public:
  void InitSystem() override { ++inits; }
  void ShutdownSystem() override {}
  void SetLeaderboardScore(std::string_view, std::string_view, std::uint32_t) override {}
  Velmora::ILeaderboard* GetLeaderboard(std::string_view world, std::string_view level) override {
    // Recorded before reachability is looked at, so a failed lookup leaves its trace too. World 01
    // and level 02 give 01-02.
    asked = std::string(world) + "-" + std::string(level);
    return reachable ? &board : nullptr;
  }
  bool IsAccountConnected() const override { return connected; }

  FakeLeaderboard board;
  bool connected = true;
  bool reachable = true;
  int inits = 0;
  std::string asked;
};

// Rows ranked from 1, each a time one second after the last; the player's at playerRank (0: none).
inline std::vector<Velmora::LeaderboardEntryData> RankedRows(int count, int firstRank = 1, int playerRank = 0) {
  std::vector<Velmora::LeaderboardEntryData> rows;
  for (int i = 0; i < count; ++i) {
    const int rank = firstRank + i;
    // Rank 15 scores 60000 + 1000 * 15 = 75000. With ranks starting at 1, a playerRank of 0
    // matches no row, so no row is marked as the player's.
    rows.emplace_back("Racer " + std::to_string(rank), static_cast<std::uint32_t>(rank),
                      static_cast<std::uint32_t>(60000 + 1000 * rank), rank == playerRank);
  }
  return rows;
}

}  // namespace resultstest
