#pragma once

#include "engine/gameservices/SavedGames.h"

namespace engine {

// The platform's game services as the game sees them: the sign-in state and the cloud saved
// games. One instance is current; on a desktop that is a signed-out stand-in.
class GameServices {
 public:
  virtual ~GameServices() = default;

  virtual bool IsSignedIn() const = 0;
  virtual SavedGames& savedGames() = 0;

  static GameServices& Current();
  // Makes the services current; nullptr goes back to the platform's own. The caller keeps
  // ownership and keeps them alive while they are current.
  static void SetCurrent(GameServices* services);
};

}  // namespace engine
