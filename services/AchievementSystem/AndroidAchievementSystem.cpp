/*
 * Ties the shared achievement logic to the signed-in game services account. InitSystem signs in if
 * needed, OnAuthenticated asks for the account's list, and OnAchievementsLoaded copies it into the
 * status map and starts the sync. A save may be loaded before or after the list arrives, so both
 * events call the sync, which does its work only once both are there. Later unlocks go into the
 * save first and then to the service, or to a toast of the game's own when nobody is signed in.
 */
#include "services/AchievementSystem/AndroidAchievementSystem.h"

#include "engine/gameservices/Achievements.h"
#include "flow/DefinedAchievements.h"

namespace Velmora {

using ID = DefinedAchievements::ID;

// Read both ways: by id when an unlock is sent, by service id when the list arrives. The service
// ids must therefore be unique, since the search stops at the first match. An id without a row is
// still recorded in the save but never sent.
const std::map<ID, std::string> AndroidAchievementSystem::k_AndroidAchievementMap = {
    {ID::SAVED_FIRST_BOT, "achievement_saved_first_bot"},
    {ID::SAVED_ALL_BOTS_ANY_WORLD, "achievement_saved_all_bots_any_world"},
    {ID::SAVED_HALF_BOTS, "achievement_saved_half_bots"},
    {ID::SAVED_90PERCENT_BOTS, "achievement_saved_90percent_bots"},
    {ID::SAVED_ALL_BOTS, "achievement_saved_all_bots"},
    {ID::DIE_WITH_BOT, "achievement_die_with_bot"},
    {ID::MISSED_BOT_BOSS_LEVEL, "achievement_missed_bot_boss_level"},
    {ID::GRAPPLE_FIRST_BOLT, "achievement_grapple_first_bolt"},
    {ID::GRAPPLE_MISS_100, "achievement_grapple_miss_100"},
    {ID::COMPLETED_FIRST_LEVEL, "achievement_completed_first_level"},
    {ID::COMPLETED_FIRST_FLOOR, "achievement_completed_first_floor"},
    {ID::COMPLETED_SECOND_FLOOR, "achievement_completed_second_floor"},
    {ID::COMPLETED_THIRD_FLOOR, "achievement_completed_third_floor"},
    {ID::COMPLETED_FOURTH_FLOOR, "achievement_completed_fourth_floor"},
    {ID::COMPLETED_FIFTH_FLOOR, "achievement_completed_fifth_floor"},
    {ID::DEATHS_NONE_ANY_LEVEL, "achievement_deaths_none_any_level"},
    {ID::DEATHS_NONE_ALL_BOSSES, "achievement_deaths_none_all_bosses"},
    {ID::DEATHS_NONE_FIRST_BOSS, "achievement_deaths_none_first_boss"},
    {ID::DEATHS_NONE_SECOND_BOSS, "achievement_deaths_none_second_boss"},
    {ID::DEATHS_NONE_THIRD_BOSS, "achievement_deaths_none_third_boss"},
    {ID::DEATHS_NONE_FOURTH_BOSS, "achievement_deaths_none_fourth_boss"},
    {ID::DEATHS_NONE_FIFTH_BOSS, "achievement_deaths_none_fifth_boss"},
    {ID::DEATHS_NONE_HALF_LEVELS, "achievement_deaths_none_half_levels"},
    {ID::DEATHS_NONE_ALL_LEVELS, "achievement_deaths_none_all_levels"},
    {ID::DEATHS_10_ANY_LEVEL, "achievement_deaths_10_any_level"},
    {ID::DEATHS_25_ANY_LEVEL, "achievement_deaths_25_any_level"},
    {ID::DEATHS_100, "achievement_deaths_100"},
    {ID::DEATHS_PIT, "achievement_deaths_pit"},
    {ID::DEATHS_CHAINSAW, "achievement_deaths_chainsaw"},
    {ID::DEATHS_LASER, "achievement_deaths_laser"},
    {ID::DEATHS_HOTCOALS, "achievement_deaths_hotcoals"},
    {ID::DEATHS_RIVETS, "achievement_deaths_rivets"},
    {ID::DEATHS_FAN, "achievement_deaths_fan"},
    {ID::DEATHS_CRUSHERS, "achievement_deaths_crushers"},
    {ID::DEATHS_BLOB, "achievement_deaths_blob"},
    {ID::DEATHS_DRONE, "achievement_deaths_drone"},
    {ID::DEATHS_PROXIMITY_MINE, "achievement_deaths_proximity_mine"},
    {ID::DEATHS_SEA_MINE, "achievement_deaths_sea_mine"},
    {ID::DEATHS_FIRE, "achievement_deaths_fire"},
    {ID::DEATHS_ELECTRIC_ANCHOR, "achievement_deaths_electric_anchor"},
    {ID::DEATHS_MEKRA, "achievement_deaths_mekra"},
    {ID::DEATHS_ALL_HAZARDS, "achievement_deaths_all_hazards"},
    {ID::COMPLETED_THE_GAME, "achievement_completed_the_game"},
    {ID::COMPLETED_ALL_ACHIEVEMENTS, "achievement_completed_all_achievements"},
};

// The shared pointer owns only a small cell holding this object's address, not the object.
// Callbacks keep a weak pointer to the cell, so one that arrives after the object is gone fails to
// lock it and does nothing.
AndroidAchievementSystem::AndroidAchievementSystem() : self_(std::make_shared<AndroidAchievementSystem*>(this)) {}

void AndroidAchievementSystem::InitSystem() {
  engine::GameServices& services = engine::GameServices::Current();
  // Usually already signed in: the splash screen signs in first.
  if (services.IsSignedIn()) {
    // Takes the same path as the sign-in callback, so the list is requested in both cases.
    OnAuthenticated(engine::GameServices::SignInStatus::Success);
    return;
  }
  std::weak_ptr<AndroidAchievementSystem*> weak = self_;
  services.AuthenticateSilent([weak](engine::GameServices::SignInStatus status) {
    if (auto self = weak.lock()) (*self)->OnAuthenticated(status);
  });
}

void AndroidAchievementSystem::OnAuthenticated(engine::GameServices::SignInStatus status) {
  // Without a sign-in no list is requested and remoteAchievementsLoaded stays false. Syncs then
  // return early, and unlocks go on into the save.
  if (status != engine::GameServices::SignInStatus::Success) return;
  std::weak_ptr<AndroidAchievementSystem*> weak = self_;
  engine::GameServices::Current().achievements().LoadAchievements(
      [weak](std::optional<engine::Achievements::List> list) {
        if (auto self = weak.lock()) (*self)->OnAchievementsLoaded(list);
      });
}

void AndroidAchievementSystem::OnAchievementsLoaded(
    const std::optional<std::vector<engine::ServiceAchievement>>& achievements) {
  if (!achievements) {
    // A missing list still counts as an answer: the map is left as it was, and the next save
    // loaded can be synced. No sync is started from here.
    remoteAchievementsLoaded = true;
    return;
  }
  for (const engine::ServiceAchievement& remote : *achievements) {
    // Searched by value because the map is keyed by our ids. An achievement of the account that
    // matches no row is passed over.
    for (const auto& [id, serviceId] : k_AndroidAchievementMap) {
      if (serviceId == remote.id) {
        // The account has the last word, also over an unlock this run made.
        achievementStatusMap[id] = remote.completed;
        break;
      }
    }
  }
  // Must be set before the sync, which returns at once while it is false.
  remoteAchievementsLoaded = true;
  SyncRemoteAndLocalAchievements();
}

// Does not rebuild the map from the save as the base does: the map holds the account's state,
// which stays valid across saves, and the sync compares the two.
void AndroidAchievementSystem::OnSaveFileLoaded() { SyncRemoteAndLocalAchievements(); }

// With no save loaded, or an id outside the table, neither the service nor a toast is reached.
void AndroidAchievementSystem::UnlockAchievement(ID id) {
  if (!achievementsEnabled() || !DefinedAchievements::Find(id)) {
    AchievementSystem::UnlockAchievement(id);  // logs an id outside the table
    return;
  }
  // Recorded locally before the sign-in is looked at, so an unlock made offline is in the save and
  // a later sync can send it.
  AchievementSystem::UnlockAchievement(id);
  engine::GameServices& services = engine::GameServices::Current();
  // When signed in, the unlock is handed to the service and no toast is started here, not even for
  // an id without a service id.
  if (services.IsSignedIn()) {
    auto it = k_AndroidAchievementMap.find(id);
    if (it != k_AndroidAchievementMap.end()) services.achievements().Unlock(it->second);
    return;
  }
  ShowNotification(id);
}

}  // namespace Velmora
