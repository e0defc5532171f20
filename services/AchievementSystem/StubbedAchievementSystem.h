#pragma once

#include "services/AchievementSystem/IAchievementSystem.h"

namespace Velmora {

// The variant for builds without any achievement service: every operation does nothing.
template <class TAchievementId, class TUnlockType>
class StubbedAchievementSystem final : public IAchievementSystem<TAchievementId, TUnlockType> {
 public:
  void InitSystem() override {}
  void OnSaveFileLoaded() override {}
  void ShutdownSystem() override {}
  void EvaluateAllAchievements() override {}
  void EvaluateAchievements(TUnlockType) override {}
  void UnlockAchievement(TAchievementId) override {}
  void ResetAllAchievements() override {}
  bool achievementsEnabled() const { return false; }
};

}  // namespace Velmora
