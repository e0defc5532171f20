/*
 * Decides which skins the loaded save has earned, records them and tells the player.
 * EvaluateSkinUnlocks walks SkinList, asks the rule table about each skin not yet owned, and puts
 * each newly earned id into the save and into the shared SkinsToAnimateUnlock list. It then starts
 * announceUnlock, which waits for the localized texts before it queues a notification. The rules
 * fetch the save through GameManager at the moment they run, so nothing unlocks while no save is
 * loaded.
 */
#include "flow/DefinedSkins.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/locale/StringDatabase.h"
#include "flow/Managers/GameManager.h"
#include "flow/Skin.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Model/SaveIdNames.h"
#include "ui/NotificationsController.h"
#include "ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(DefinedSkins);

std::vector<DefinedSkins::ID> DefinedSkins::SkinsToAnimateUnlock;

namespace {

constexpr int k_AllBots = 240;
constexpr int k_BossLevel = 6;
constexpr int k_LastWorld = 5;

const GameSaveData* currentSave() {
  return GameManager::instance ? GameManager::instance->GameData() : nullptr;
}

// A rule over the save in play; no save unlocks nothing.
DefinedSkins::UnlockDel overSave(bool (*rule)(const GameSaveData&)) {
  // Only the function pointer is captured, never a save, so a rule kept in the static table still
  // works after another save is loaded. A rule passed in here must be a lambda without captures,
  // or it does not convert to the pointer.
  return [rule] {
    const GameSaveData* save = currentSave();
    return save != nullptr && rule(*save);
  };
}

bool allBotsInWorld(const GameSaveData& save, int world) {
  return GameDataExtensionMethods::HasAllBotsInWorld(save, world);
}

}  // namespace

std::map<DefinedSkins::ID, DefinedSkins::UnlockDel>& DefinedSkins::requirements() {
  // Built on the first call and shared from then on; callers get a mutable reference, so a change
  // to the map affects later evaluations.
  static std::map<ID, UnlockDel> rules = {
      {ID::Normal, [] { return true; }},
      {ID::BotOfGold, overSave([](const GameSaveData& save) {
         return GameDataExtensionMethods::WasCompletedOnce(
             GameDataExtensionMethods::TryGetLevelRecord(save, k_LastWorld, k_BossLevel));
       })},
      {ID::Nos4Bot2,
       overSave([](const GameSaveData& save) { return GameDataExtensionMethods::HasZeroDeaths(save); })},
      {ID::Pixel, overSave([](const GameSaveData& save) { return allBotsInWorld(save, 1); })},
      {ID::ToxicAssembler, overSave([](const GameSaveData& save) { return allBotsInWorld(save, 2); })},
      {ID::GrapOTron, overSave([](const GameSaveData& save) { return allBotsInWorld(save, 3); })},
      {ID::Protovesk, overSave([](const GameSaveData& save) { return allBotsInWorld(save, 4); })},
      {ID::TwinItMekra, overSave([](const GameSaveData& save) { return allBotsInWorld(save, 5); })},
      {ID::TarvoVolt, overSave([](const GameSaveData& save) {
         return GameDataExtensionMethods::GetTotalBots(save) >= k_AllBots;
       })},
  };
  return rules;
}

void DefinedSkins::Fields(engine::FieldIO& io) {
  io.Field("DefaultSkin", DefaultSkin);
  io.Field("SkinList", SkinList);
  io.Field("unlockedSkinLocalization", unlockedSkinLocalization);
}

void DefinedSkins::EvaluateSkinUnlocks() {
  GameSaveData* save = GameManager::instance ? GameManager::instance->GameData() : nullptr;
  if (!save) {
    engine::Log::Warning("Skin unlocks were not evaluated: no save is loaded", this);
    return;
  }
  // A save without the set starts with Normal already owned, so the default skin is neither queued
  // for a reveal nor announced.
  if (!save->UNLOCKED_SKINS) save->UNLOCKED_SKINS = OrderedIdSet{static_cast<int>(ID::Normal)};
  for (const auto& skin : SkinList) {
    if (!skin) continue;
    const int id = static_cast<int>(skin->ID);
    if (save->UNLOCKED_SKINS->Contains(id)) continue;
    auto rule = requirements().find(skin->ID);
    // A skin with no rule stays locked. The test for an empty function comes before the call
    // because calling an empty std::function throws.
    if (rule == requirements().end() || !rule->second || !rule->second()) continue;
    save->UNLOCKED_SKINS->Add(id);
    SkinsToAnimateUnlock.push_back(skin->ID);
    announceUnlock(skin);
  }
}

// The skin is taken by value so that the shared pointer keeps it alive across the waits. The UI
// manager is looked up only after them, since it may have changed meanwhile.
engine::Task<void> DefinedSkins::announceUnlock(std::shared_ptr<Skin> skin) {
  // Nothing of this component is used after the first wait: the headline is taken now.
  const engine::LocalizedString headlineText = unlockedSkinLocalization;
  const std::string entry =
      std::string(SaveIdNames::NameOf(SaveIdNames::Skins(), static_cast<int>(skin->ID))) + "_Name";
  engine::Task<std::string> nameLookup =
      engine::StringDatabase::Instance().GetLocalizedStringAsync("Skins-Strings", entry);
  std::string skinName = co_await nameLookup;
  std::string headline;
  if (!headlineText.IsEmpty()) {
    engine::Task<std::string> headlineLookup = headlineText.GetLocalizedStringAsync();
    headline = co_await headlineLookup;
  }
  UIManager* manager = UIManager::instance.get();
  if (manager && manager->Notifications) {
    manager->Notifications->Enqueue(skin->ButtonIcon, headline, skinName);
  } else {
    engine::Log::Warning("Skin unlocked with nobody to tell: " + skinName);
  }
}

// Null entries are skipped. An id that is not in the list gives DefaultSkin, which is null if none
// was assigned.
std::shared_ptr<Skin> DefinedSkins::GetSkin(ID id) const {
  for (const auto& skin : SkinList) {
    if (skin && skin->ID == id) return skin;
  }
  return DefaultSkin;
}
