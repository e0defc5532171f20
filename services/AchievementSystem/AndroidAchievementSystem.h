#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gameservices/GameServices.h"
#include "engine/gameservices/ServiceAchievement.h"
#include "services/AchievementSystem/AchievementSystem.h"

namespace Velmora {

// The achievement service on the platform's game services, the one the game manager holds.
// While the player is signed in, unlocks are reported to the account (which announces them);
// signed out they are toasted here. Its status map holds the account's states as they arrived
// plus every unlock since start-up, whichever slot is loaded, so an id the save holds but the
// map does not is unlocked again (reported, or toasted again) the next time its type is looked at.
class AndroidAchievementSystem : public AchievementSystem {
 public:
  // The text id of each achievement in the game-services registration.
  static const std::map<ID, std::string> k_AndroidAchievementMap;

  AndroidAchievementSystem();

  void InitSystem() override;
  void OnSaveFileLoaded() override;
  void UnlockAchievement(ID id) override;

  void OnAuthenticated(engine::GameServices::SignInStatus status);
  // A missing list only marks the account's achievements as arrived.
  void OnAchievementsLoaded(const std::optional<std::vector<engine::ServiceAchievement>>& achievements);

 private:
  // The services answer later; an answer that comes after the service has gone is dropped.
  std::shared_ptr<AndroidAchievementSystem*> self_;
};

}  // namespace Velmora
