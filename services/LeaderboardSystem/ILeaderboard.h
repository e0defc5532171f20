/*
 * A common contract for reading a level's rows and submitting times, whatever stands behind the
 * board. LocalLeaderboard ranks times itself and StubbedLeaderboard ignores them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/LeaderboardSystem/LeaderboardEntryData.h"

namespace Velmora {

// One level's time board: its top rows and the rows around the player.
class ILeaderboard {
 public:
  // Virtual because StubbedLeaderboardSystem owns its boards through pointers to this type.
  virtual ~ILeaderboard() = default;
  virtual std::string ID() const = 0;
  virtual void Initialize(const std::string& id) = 0;
  virtual void FetchData() = 0;
  virtual std::uint32_t totalEntries() const = 0;
  virtual void SetTotalEntries(std::uint32_t value) = 0;
  // The reference is to the board's own list, which a new score can reorder or reallocate, so copy
  // rows that must outlast an update.
  virtual const std::vector<LeaderboardEntryData>& topScores() const = 0;
  virtual void SetTopScores(std::vector<LeaderboardEntryData> rows) = 0;
  virtual const std::vector<LeaderboardEntryData>& scoresNearUser() const = 0;
  virtual void SetScoresNearUser(std::vector<LeaderboardEntryData> rows) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsDownloading() const = 0;
  virtual bool IsUploading() const = 0;
  virtual bool HasEntries() const = 0;
  virtual void UpdateScore(std::uint32_t milliseconds) = 0;
};

}  // namespace Velmora
