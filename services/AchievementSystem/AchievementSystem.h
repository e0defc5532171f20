#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "flow/DefinedAchievements.h"
#include "services/AchievementSystem/IAchievementSystem.h"

class Achievement;
class GameSaveData;

namespace Velmora {

// What the game-services and device-only achievement services share: running the rules of one
// unlock type over the loaded save, recording unlocks in the save and in a status map, the
// unlock toast, and keeping the save in step with the account's list once it has arrived.
// Every operation reaches the save through the game manager; with none loaded they do nothing.
class AchievementSystem : public IAchievementSystem<DefinedAchievements::ID, DefinedAchievements::UnlockType> {
 public:
  using ID = DefinedAchievements::ID;
  using UnlockType = DefinedAchievements::UnlockType;

  // Where the toasts go: the notifications of the UI, installed by the game manager. An unset
  // hook drops the toast with a warning.
  struct Hooks {
    using Show = std::function<void(const engine::Sprite& icon, const std::string& title,
                                    const std::string& description)>;
    Show enqueueNotification;  // waits in the queue for the next hub start
    Show showNotificationNow;  // the first free slot, now
    static Hooks& Installed();
  };

  // True: the id is known to be unlocked. An id that is absent is not.
  std::map<ID, bool> achievementStatusMap;
  // Set once the account's achievement list has arrived.
  bool remoteAchievementsLoaded = false;

  void InitSystem() override;
  void OnSaveFileLoaded() override;
  void EvaluateAllAchievements() override;
  void UnlockAchievement(ID id) override;
  virtual void SyncRemoteAndLocalAchievements();
  void ResetAllAchievements() override;
  void ShutdownSystem() override;

  void EvaluateAchievements(UnlockType unlockType) final;
  void EvaluateAchievements(const std::vector<Achievement>& achievements);

  // Looks up the title, the description and the unlocked icon, then shows the toast: queued for
  // an on-save unlock, at once for the others. Started and not waited for; it holds nothing of
  // the service, so it may outlive it. A text or icon that cannot be had drops the toast.
  static engine::Task<void> ShowNotification(ID id);

  // Exactly while a save is loaded.
  bool achievementsEnabled() const;

 protected:
  static GameSaveData* currentSave();
  // The slot's document, written without evaluating anything.
  static void writeSave();
  bool isKnownUnlocked(ID id) const;
};

}  // namespace Velmora
