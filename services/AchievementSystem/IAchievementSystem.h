#pragma once

namespace Velmora {

// The achievement service the game is written against, over the game's achievement ids and
// unlock types.
template <class TAchievementId, class TUnlockType>
class IAchievementSystem {
 public:
  virtual ~IAchievementSystem() = default;
  virtual void InitSystem() = 0;
  virtual void OnSaveFileLoaded() = 0;
  virtual void ShutdownSystem() = 0;
  virtual void EvaluateAllAchievements() = 0;
  virtual void EvaluateAchievements(TUnlockType unlockType) = 0;
  virtual void UnlockAchievement(TAchievementId id) = 0;
  virtual void ResetAllAchievements() = 0;
};

}  // namespace Velmora
