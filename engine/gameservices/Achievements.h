#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/gameservices/ServiceAchievement.h"

namespace engine {

// The achievements of the player's game-services account. A load answers exactly once, on
// the main thread and never inside the call.
class Achievements {
 public:
  using List = std::vector<ServiceAchievement>;
  // No list at all (rather than an empty one) when the services have none to give.
  using LoadCallback = std::function<void(std::optional<List>)>;

  virtual ~Achievements() = default;

  virtual void LoadAchievements(LoadCallback callback) = 0;
  // Reports the achievement of that service id as completed; nothing answers.
  virtual void Unlock(const std::string& serviceId) = 0;
};

}  // namespace engine
