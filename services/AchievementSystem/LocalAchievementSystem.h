#pragma once

#include "services/AchievementSystem/AchievementSystem.h"

namespace Velmora {

// The achievement service that works on the device alone: unlocks live in the save and are
// toasted here; every save load rebuilds the status map from that save.
class LocalAchievementSystem : public AchievementSystem {
 public:
  void UnlockAchievement(ID id) override;
};

}  // namespace Velmora
