#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/gameservices/Achievements.h"
#include "engine/gameservices/Leaderboards.h"
#include "engine/gameservices/SavedGames.h"

namespace engine {

// The platform's game services as the game sees them: sign-in, achievements, leaderboards
// and the cloud saved games. One instance is current; on a desktop that is a stand-in that
// starts signed out. Every request answers later, on the main thread, never inside the call.
class GameServices {
 public:
  enum class SignInStatus { Success, Canceled, InternalError };
  enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

  using SignInCallback = std::function<void(SignInStatus)>;

  virtual ~GameServices() = default;

  virtual void SetDebugLogEnabled(bool enabled) = 0;
  // Makes these the application's game-services provider.
  virtual void Activate() = 0;

  virtual bool IsSignedIn() const = 0;
  // Signs in without asking the player; a player who must be asked gets a failure status.
  virtual void AuthenticateSilent(SignInCallback callback) = 0;
  // Signs in, asking the player when needed.
  virtual void AuthenticateInteractive(SignInCallback callback) = 0;
  // The signed-in player's user id; empty while signed out.
  virtual std::string LocalUserId() const = 0;
  // Whether the device can reach the internet, and how.
  virtual Reachability InternetReachability() const = 0;

  virtual SavedGames& savedGames() = 0;
  virtual Achievements& achievements() = 0;
  virtual Leaderboards& leaderboards() = 0;

  // The status's name as it appears in logs ("Canceled").
  static std::string_view SignInStatusName(SignInStatus status);

  static GameServices& Current();
  // Makes the services current; nullptr goes back to the platform's own. The caller keeps
  // ownership and keeps them alive while they are current.
  static void SetCurrent(GameServices* services);
};

}  // namespace engine
