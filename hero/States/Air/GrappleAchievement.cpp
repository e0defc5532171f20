/*
 * Reads the loaded save's unlocked list before calling the achievement service, so repeated
 * grapples do not request a recorded achievement again; the save itself is not changed here.
 */
#include "hero/States/Air/GrappleAchievement.h"

#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameSaveData.h"

void UnlockGrappleAchievement(DefinedAchievements::ID id) {
  GameManager* manager = GameManager::instance.get();
  GameSaveData* save = manager ? manager->GameData() : nullptr;
  if (!save || !manager->achievementSystem) return;
  if (save->UNLOCKED_ACHIEVEMENTS.Contains(static_cast<int>(id))) return;
  manager->achievementSystem->UnlockAchievement(id);
}
