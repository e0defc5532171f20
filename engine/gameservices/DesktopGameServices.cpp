#include "engine/gameservices/DesktopGameServices.h"

namespace engine {
namespace {
constexpr const char* k_LocalPlayerId = "desktop-player";
constexpr const char* k_LocalPlayerName = "Desktop Player";
}  // namespace

DesktopGameServices::DesktopGameServices(SignIn signIn) {
  SetLocalPlayer(k_LocalPlayerId, k_LocalPlayerName);
  // The silent sign-in is left as it is: it fails with InternalError until signed in.
  if (signIn == SignIn::Accepted) {
    SetInteractiveSignInStatus(SignInStatus::Success);
    // The in-memory account is always within reach.
    SetReachability(Reachability::ReachableViaLocalAreaNetwork);
  } else {
    SetInteractiveSignInStatus(SignInStatus::Canceled);
    SetReachability(Reachability::NotReachable);
  }
}

}  // namespace engine
