#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/gameservices/GameServices.h"

namespace Velmora {

// The platform's game-services sign-in, which runs before anything else of the game: the splash
// screen awaits it before it makes the managers. The component itself does nothing.
class AndroidManager : public engine::Component {
 public:
  // Debug logging off, the services activated, then the sign-in of AuthenticateAsync.
  static engine::Task<engine::GameServices::SignInStatus> Initialize();
  // The automatic sign-in, then the interactive one when that fails. Completes exactly once, with
  // no time-out: start-up waits for the platform's answer.
  static engine::Task<engine::GameServices::SignInStatus> AuthenticateAsync();
};

}  // namespace Velmora
