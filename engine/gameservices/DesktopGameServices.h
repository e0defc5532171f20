#pragma once

#include "engine/gameservices/InMemoryGameServices.h"

namespace engine {

// The desktop has no game services of its own. It starts signed out and the silent sign-in
// fails, so the game keeps local files and shows its own toasts; while signed out every
// request is refused on a later pump. When built to accept sign-in, the interactive sign-in
// succeeds as one local player, and that account (saved games, achievements, leaderboards)
// lives in memory until the process ends.
class DesktopGameServices final : public InMemoryGameServices {
 public:
  enum class SignIn { Refused, Accepted };

  explicit DesktopGameServices(SignIn signIn = SignIn::Refused);
};

}  // namespace engine
