#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/gameservices/LeaderboardScoreData.h"
#include "engine/gameservices/UserProfile.h"

namespace engine {

// The online leaderboards of the game services. Every request answers exactly once through
// its callback, on the main thread and never inside the call itself.
class Leaderboards {
 public:
  enum class Start { TopScores, PlayerCentered };
  enum class Collection { Public };
  enum class TimeSpan { AllTime };

  using ReportCallback = std::function<void(bool success)>;
  using ScoresCallback = std::function<void(LeaderboardScoreData)>;
  using UsersCallback = std::function<void(std::vector<UserProfile>)>;

  virtual ~Leaderboards() = default;

  virtual void ReportScore(std::int64_t value, const std::string& boardId, ReportCallback callback) = 0;
  // Up to rowCount rows, from the best or around the signed-in player.
  virtual void LoadScores(const std::string& boardId, Start start, int rowCount, Collection collection,
                          TimeSpan span, ScoresCallback callback) = 0;
  // The profiles found for those ids; an id without a profile is left out.
  virtual void LoadUsers(const std::vector<std::string>& userIds, UsersCallback callback) = 0;
};

}  // namespace engine
