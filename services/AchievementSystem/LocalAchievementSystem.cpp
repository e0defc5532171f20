/*
 * Hands the unlock to the base class first, then shows the notification only if achievements are
 * enabled and the id is a defined one.
 */
#include "services/AchievementSystem/LocalAchievementSystem.h"

namespace Velmora {

void LocalAchievementSystem::UnlockAchievement(ID id) {
  AchievementSystem::UnlockAchievement(id);
  if (achievementsEnabled() && DefinedAchievements::Find(id)) ShowNotification(id);
}

}  // namespace Velmora
