#pragma once

#include "engine/gameservices/InMemoryGameServices.h"

namespace engine {

// In-memory game services for tests. Tests choose signed in or out, the sign-in statuses,
// the account's achievements (or no list, or no answer), the leaderboard rows and profiles,
// failed reports, empty score loads, requests that never answer or answer twice, the answer
// latency and the reachability; every commit, unlock and score report is recorded. Like the
// real services it answers on a later pump of the main thread, and refuses while signed out.
class FakeGameServices final : public InMemoryGameServices {
 public:
  using InMemoryGameServices::SetSignedIn;
  using InMemoryGameServices::SetSilentSignInStatus;
  using InMemoryGameServices::SetInteractiveSignInStatus;
  using InMemoryGameServices::SetLocalPlayer;
  using InMemoryGameServices::SetReachability;

  using InMemoryGameServices::SetStatus;
  using InMemoryGameServices::SetDelivery;
  using InMemoryGameServices::SetLatency;

  using InMemoryGameServices::SetAchievement;
  using InMemoryGameServices::IsAchievementCompleted;
  using InMemoryGameServices::SetNullAchievementList;

  using InMemoryGameServices::SetScore;
  using InMemoryGameServices::SetProfile;
  using InMemoryGameServices::SetNoScores;
  using InMemoryGameServices::SetReportsFail;

  using InMemoryGameServices::Text;
  using InMemoryGameServices::Put;
  using InMemoryGameServices::commits;
  using InMemoryGameServices::unlocks;
  using InMemoryGameServices::scoreReports;
  using InMemoryGameServices::RequestCount;
  using InMemoryGameServices::debugLogEnabled;
  using InMemoryGameServices::activated;
};

}  // namespace engine
