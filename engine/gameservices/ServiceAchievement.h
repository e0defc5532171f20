#pragma once

#include <string>

namespace engine {

// One achievement of the player's account, as the game services deliver it.
struct ServiceAchievement {
  std::string id;
  bool completed = false;
};

}  // namespace engine
