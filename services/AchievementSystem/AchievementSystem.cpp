/*
 * Decides which achievements are earned, records them and shows their toasts. A pass takes a list
 * of rows, skips the ids the status map already has, and sends the rest through the save and their
 * rule to UnlockAchievement, which writes to both the save's id set and the map. That method is
 * virtual, so passes and syncs started here also run a platform's own unlock steps. The save is
 * looked up again by each operation rather than kept, since it can change or be missing.
 */
#include "services/AchievementSystem/AchievementSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/locale/StringDatabase.h"
#include "flow/Achievement.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/Constants.h"

namespace Velmora {

AchievementSystem::Hooks& AchievementSystem::Hooks::Installed() {
  // One set shared by the whole program, made at the first call with both hooks unset.
  static Hooks hooks;
  return hooks;
}

GameSaveData* AchievementSystem::currentSave() {
  GameManager* manager = GameManager::instance.get();
  return manager ? manager->GameData() : nullptr;
}

void AchievementSystem::writeSave() {
  if (GameManager* manager = GameManager::instance.get()) manager->SaveManager.Save();
}

bool AchievementSystem::achievementsEnabled() const { return currentSave() != nullptr; }

bool AchievementSystem::isKnownUnlocked(ID id) const {
  auto it = achievementStatusMap.find(id);
  // An entry can be present and false, when the account lists the achievement as not completed.
  // Using find also keeps a mere question from adding entries.
  return it != achievementStatusMap.end() && it->second;
}

void AchievementSystem::InitSystem() {}

void AchievementSystem::ShutdownSystem() {}

void AchievementSystem::OnSaveFileLoaded() {
  GameSaveData* save = currentSave();
  if (!save) return;
  // Built apart and then swapped in, so unlocks from a previously loaded save do not carry over to
  // this one.
  std::map<ID, bool> statuses;
  for (int id : save->UNLOCKED_ACHIEVEMENTS) statuses[static_cast<ID>(id)] = true;
  achievementStatusMap = std::move(statuses);
}

void AchievementSystem::EvaluateAchievements(UnlockType unlockType) {
  if (!achievementsEnabled()) return;
  auto it = DefinedAchievements::UnlockTypeToAchievement.find(unlockType);
  if (it == DefinedAchievements::UnlockTypeToAchievement.end()) {
    std::string typeName(DefinedAchievements::NameOf(unlockType));
    // A type without a name is logged by its number, so the warning still tells which one it was.
    if (typeName.empty()) typeName = std::to_string(static_cast<int>(unlockType));
    engine::Log::Warning("No acheivements found for unlockType" + typeName);
    return;
  }
  EvaluateAchievements(it->second);
}

void AchievementSystem::EvaluateAchievements(const std::vector<Achievement>& achievements) {
  if (!achievementsEnabled()) return;
  for (const Achievement& row : achievements) {
    if (isKnownUnlocked(row.achievementID)) continue;
    // The save is asked first, so a rule never runs for an id the save already holds. Rows
    // unlocked earlier in this pass are in the save by now, and the rules that read it see them.
    const GameSaveData* save = currentSave();
    if (!save) return;
    // An id found in the save but not in the map still goes through UnlockAchievement, which
    // brings the map up to date. A row without a rule is never earned here, only by a direct
    // unlock or through the save.
    if (save->UNLOCKED_ACHIEVEMENTS.Contains(static_cast<int>(row.achievementID)) ||
        (row.unlockCheck && row.unlockCheck())) {
      UnlockAchievement(row.achievementID);
    }
  }
}

void AchievementSystem::EvaluateAllAchievements() {
  if (!achievementsEnabled()) return;
  EvaluateAchievements(DefinedAchievements::list);
}

// Records the unlock only; the base version shows no toast.
void AchievementSystem::UnlockAchievement(ID id) {
  GameSaveData* save = currentSave();
  if (!save) return;
  // The save stores ids by name: a value outside the table would be written as no name at all.
  if (!DefinedAchievements::Find(id)) {
    engine::Log::Error("Unlock of achievement " + std::to_string(static_cast<int>(id)) +
                       " ignored: the achievement table has no such id");
    return;
  }
  // Stored with the next write of whatever flow caused it.
  save->UNLOCKED_ACHIEVEMENTS.Add(static_cast<int>(id));
  // From here on passes skip this id without asking the save or running its rule.
  achievementStatusMap[id] = true;
}

// Merges both ways. If the map has A and B unlocked and the save holds B and C, the save ends with
// A, B and C, and UnlockAchievement runs for C alone. Before the account's list has arrived it
// does nothing.
void AchievementSystem::SyncRemoteAndLocalAchievements() {
  GameSaveData* save = currentSave();
  if (!save || !remoteAchievementsLoaded) return;
  std::vector<ID> known;
  for (const auto& [id, unlocked] : achievementStatusMap) {
    if (unlocked) known.push_back(id);
  }
  // Added straight to the save, not through UnlockAchievement, so what the account already has is
  // not reported or announced again.
  for (ID id : known) save->UNLOCKED_ACHIEVEMENTS.Add(static_cast<int>(id));
  // Written before the loop below, which only handles ids the save already holds and so leaves
  // nothing new to store.
  writeSave();
  // A copy: the unlocks below add to the set being walked.
  const std::vector<int> saved = save->UNLOCKED_ACHIEVEMENTS.Values();
  for (int value : saved) {
    const ID id = static_cast<ID>(value);
    if (std::find(known.begin(), known.end(), id) == known.end()) UnlockAchievement(id);
  }
}

void AchievementSystem::ResetAllAchievements() {
  if (GameSaveData* save = currentSave()) {
    // Unlike an unlock, a reset is written at once. The map is emptied even when no save is
    // loaded.
    save->UNLOCKED_ACHIEVEMENTS = OrderedIdSet{};
    writeSave();
  }
  achievementStatusMap = {};
}

engine::Task<void> AchievementSystem::ShowNotification(ID id) {
  const std::string name(DefinedAchievements::NameOf(id));
  const Achievement* row = DefinedAchievements::Find(id);
  // The name is needed as well as the row, because the text keys are built from it: DEATHS_PIT
  // would look up DEATHS_PIT_TITLE and DEATHS_PIT_DESC.
  if (name.empty() || !row) {
    engine::Log::Error("No toast for achievement " + std::to_string(static_cast<int>(id)) + ": the table has no such row");
    co_return;
  }
  const std::string table(Constants::LOCALIZATION_TABLE_ACHIEVEMENTS);
  engine::Task<std::string> titleLookup = engine::StringDatabase::Instance().GetLocalizedStringAsync(table, name + "_TITLE");
  const std::string title = co_await titleLookup;
  engine::Task<std::string> descriptionLookup =
      engine::StringDatabase::Instance().GetLocalizedStringAsync(table, name + "_DESC");
  const std::string description = co_await descriptionLookup;
  engine::Task<engine::AssetLoadResult<engine::Sprite>> iconLoad = DefinedAchievements::GetAchievementSprite(*row);
  const engine::AssetLoadResult<engine::Sprite> icon = co_await iconLoad;
  if (!icon.Succeeded()) {
    engine::Log::Error("The toast for achievement " + name + " is dropped: its icon did not load (" +
                       icon.description + ")");
    co_return;
  }
  // Read after the lookups, so hooks installed while the texts and icon were loading are the ones
  // used.
  const Hooks& hooks = Hooks::Installed();
  const Hooks::Show& show =
      row->unlockType == UnlockType::OnSave ? hooks.enqueueNotification : hooks.showNotificationNow;
  if (!show) {
    engine::Log::Warning("Achievement " + name + " unlocked with nobody to show it");
    co_return;
  }
  // The texts are locals of this coroutine, passed by reference: a hook that queues the toast must
  // copy them.
  show(*icon.asset, title, description);
}

}  // namespace Velmora
