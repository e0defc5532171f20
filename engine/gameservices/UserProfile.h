#pragma once

#include <string>

namespace engine {

// A player's public profile on the game services.
struct UserProfile {
  std::string id;
  std::string userName;
};

}  // namespace engine
