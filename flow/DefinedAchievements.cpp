/*
 * Builds the achievement table once at static initialisation, pairing each id with an icon, the
 * moment it is checked and a condition. The conditions are stored functions that look up the game
 * manager and the save when they are called, so the table can exist before either does. A second
 * table groups copies of the rows by moment and keeps their order, which one death rule depends
 * on. The rest turns ids and icons into names and asset keys, where the icon shown depends on
 * whether the loaded save has the achievement.
 */
#include "flow/DefinedAchievements.h"

#include <algorithm>
#include <array>

#include "engine/assets/Assets.h"
#include "flow/Achievement.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Model/SaveIdNames.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"

namespace {

using ID = DefinedAchievements::ID;
using Icon = DefinedAchievements::IconAddress;
using Type = DefinedAchievements::UnlockType;
using Rules = GameDataExtensionMethods;

// Indexed by the numeric value of IconAddress, so the order here must follow that enum. A name too
// many does not compile, but one too few would leave an empty name at the end.
constexpr std::array<std::string_view, DefinedAchievements::k_IconCount> k_IconNames = {
    "bots_miss_1",   "Vesk_Explode_1", "Vesk_Fast_1",    "Vesk_Happy_1",   "Vesk_Scared_1",      "Flr_1",
    "Flr_2",         "Flr_3",          "Flr_4",          "Flr_5",          "fwd",                "hook_1",
    "bots_get_1",    "bots_get_2",     "bots_get_3",     "bots_get_4",     "bots_get_5",         "bolt_1",
    "bolt_2",        "Vesk_Cool_1",    "Vesk_Cool_2",    "Vesk_Cool_3",    "Mekra_1",            "Mekra_2",
    "Mekra_3",       "Mekra_4",        "Mekra_5",        "Vesk_Fall_1",    "Wreck_pit_1",        "Wreck_saw_1",
    "Wreck_laser_1", "Wreck_coals_1",  "Wreck_rivet_1",  "Wreck_fan_1",    "Wreck_crusher_1",    "Wreck_bucket_1",
    "Wreck_drone_1", "Wreck_proxy_mine_1", "Wreck_sea_mine_1", "Wreck_fire_1", "Wreck_elec_bolt_1",
};

// The level number, within each world, whose record the boss and floor rules below read.
constexpr int k_BossLevel = 6;

GameManager* manager() { return GameManager::instance.get(); }

// Fetched anew on each call, so the rules follow whichever save is loaded at that moment.
const GameSaveData* save() {
  GameManager* m = manager();
  return m ? m->GameData() : nullptr;
}

// A rule over the loaded save; without one nothing is earned.
Achievement::UnlockDel overSave(bool (*rule)(const GameSaveData&)) {
  // Holds a plain function pointer, so a rule passed here cannot capture anything; what it needs
  // must come from the save.
  return [rule] {
    const GameSaveData* s = save();
    return s != nullptr && rule(*s);
  };
}

bool completed(const GameSaveData& s, int world, int level) {
  return Rules::WasCompletedOnce(Rules::TryGetLevelRecord(s, world, level));
}

bool noDeaths(const LevelSaveData& record) { return record.DEATHS == 0; }

bool bossWithoutDeaths(const GameSaveData& s, int world) {
  return noDeaths(Rules::TryGetLevelRecord(s, world, k_BossLevel));
}

// The save keeps achievements as the enum's integer values, so renumbering ID would change what
// existing saves mean.
bool hasUnlocked(const GameSaveData& s, ID id) { return s.UNLOCKED_ACHIEVEMENTS.Contains(static_cast<int>(id)); }

// The hazard that killed the hero in this run was one of these names.
Achievement::UnlockDel diedTo(std::vector<std::string_view> names) {
  // The closure owns the list but holds only views of the names, so their text must live as long
  // as the table does.
  return [names = std::move(names)] {
    GameManager* m = manager();
    // Without a manager or a recorded hazard the rule is false, and an empty name is never
    // compared.
    if (!m || !m->LastDeathHazard || m->LastDeathHazard->empty()) return false;
    // The whole name must match exactly, and any one of the listed names is enough.
    return std::find(names.begin(), names.end(), std::string_view(*m->LastDeathHazard)) != names.end();
  };
}

// For rows that no look at the save or the last death can earn.
bool never() { return false; }

std::vector<Achievement> buildList() {
  using std::string_view;
  // Thresholds written with > start one higher: more than 215 bots means from 216, more than 9
  // deaths means from the tenth, and more than 14 levels means from the fifteenth. Those written
  // with >= include their number, so 120 bots are enough. Row order carries over into the groups,
  // so take care when moving rows of the same type.
  return {
      {Type::Instant, ID::GRAPPLE_FIRST_BOLT, Icon::bolt_1, never},
      {Type::Instant, ID::GRAPPLE_MISS_100, Icon::bolt_2, never},
      {Type::OnSave, ID::SAVED_FIRST_BOT, Icon::bots_get_1,
       overSave([](const GameSaveData& s) { return Rules::GetTotalBots(s) > 0; })},
      {Type::OnSave, ID::SAVED_ALL_BOTS_ANY_WORLD, Icon::bots_get_2, overSave([](const GameSaveData& s) {
         return Rules::CountCompletedWorldsWithCondition(s, [](const LevelSaveData& r) {
                  // The saved id list is measured by its length alone, so it must hold no
                  // duplicates for this to be right.
                  return r.ROBOT_IDS.size() == static_cast<std::size_t>(Constants::BOTS_PER_LEVEL);
                }) > 0;
       })},
      {Type::OnSave, ID::SAVED_HALF_BOTS, Icon::bots_get_3,
       overSave([](const GameSaveData& s) { return Rules::GetTotalBots(s) >= 120; })},
      {Type::OnSave, ID::SAVED_90PERCENT_BOTS, Icon::bots_get_4,
       overSave([](const GameSaveData& s) { return Rules::GetTotalBots(s) > 215; })},
      {Type::OnSave, ID::SAVED_ALL_BOTS, Icon::bots_get_5,
       overSave([](const GameSaveData& s) { return Rules::GetTotalBots(s) == Constants::TOTAL_BOTS; })},
      {Type::OnDeath, ID::DIE_WITH_BOT, Icon::bots_miss_1,
       [] {
         // Reads the live hero and not the save, so it has to be checked while the robots are
         // still in the hero's following list.
         GameManager* m = manager();
         Hero* hero = m ? m->hero.get() : nullptr;
         if (!hero) return false;
         // References to robots that no longer exist are passed over; a list holding only such
         // references earns nothing.
         return std::any_of(hero->followingRobots.begin(), hero->followingRobots.end(),
                            [](const auto& bot) { return bot.get() != nullptr; });
       }},
      {Type::OnSave, ID::MISSED_BOT_BOSS_LEVEL, Icon::bots_miss_1, overSave([](const GameSaveData& s) {
         for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
           const LevelSaveData boss = Rules::TryGetLevelRecord(s, world, k_BossLevel);
           // Completion is asked first, because a boss level that has not been beaten can be short
           // of bots simply for not having been played.
           if (Rules::WasCompletedOnce(boss) &&
               boss.ROBOT_IDS.size() < static_cast<std::size_t>(Constants::BOTS_PER_LEVEL)) {
             return true;
           }
         }
         return false;
       })},
      {Type::OnSave, ID::COMPLETED_FIRST_LEVEL, Icon::hook_1,
       overSave([](const GameSaveData& s) { return completed(s, 1, 1); })},
      {Type::OnSave, ID::COMPLETED_FIRST_FLOOR, Icon::Flr_1,
       overSave([](const GameSaveData& s) { return completed(s, 1, k_BossLevel); })},
      {Type::OnSave, ID::COMPLETED_SECOND_FLOOR, Icon::Flr_2,
       overSave([](const GameSaveData& s) { return completed(s, 2, k_BossLevel); })},
      {Type::OnSave, ID::COMPLETED_THIRD_FLOOR, Icon::Flr_3,
       overSave([](const GameSaveData& s) { return completed(s, 3, k_BossLevel); })},
      {Type::OnSave, ID::COMPLETED_FOURTH_FLOOR, Icon::Flr_4,
       overSave([](const GameSaveData& s) { return completed(s, 4, k_BossLevel); })},
      {Type::OnSave, ID::COMPLETED_FIFTH_FLOOR, Icon::Flr_5,
       overSave([](const GameSaveData& s) { return completed(s, 5, k_BossLevel); })},
      {Type::OnSave, ID::COMPLETED_THE_GAME, Icon::Vesk_Happy_1,
       overSave([](const GameSaveData& s) { return completed(s, 5, k_BossLevel); })},
      {Type::OnSave, ID::DEATHS_NONE_ANY_LEVEL, Icon::Vesk_Cool_1,
       overSave([](const GameSaveData& s) { return Rules::HasCompletedLevelWithCondition(s, noDeaths); })},
      {Type::OnSave, ID::DEATHS_NONE_ALL_BOSSES, Icon::Vesk_Cool_3, overSave([](const GameSaveData& s) {
         for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
           // The first boss with a death settles it, so the later worlds are not looked up.
           if (!bossWithoutDeaths(s, world)) return false;
         }
         return true;
       })},
      {Type::OnSave, ID::DEATHS_NONE_FIRST_BOSS, Icon::Mekra_1,
       overSave([](const GameSaveData& s) { return bossWithoutDeaths(s, 1); })},
      {Type::OnSave, ID::DEATHS_NONE_SECOND_BOSS, Icon::Mekra_2,
       overSave([](const GameSaveData& s) { return bossWithoutDeaths(s, 2); })},
      {Type::OnSave, ID::DEATHS_NONE_THIRD_BOSS, Icon::Mekra_3,
       overSave([](const GameSaveData& s) { return bossWithoutDeaths(s, 3); })},
      {Type::OnSave, ID::DEATHS_NONE_FOURTH_BOSS, Icon::Mekra_4,
       overSave([](const GameSaveData& s) { return bossWithoutDeaths(s, 4); })},
      {Type::OnSave, ID::DEATHS_NONE_FIFTH_BOSS, Icon::Mekra_5,
       overSave([](const GameSaveData& s) { return bossWithoutDeaths(s, 5); })},
      {Type::OnSave, ID::DEATHS_NONE_HALF_LEVELS, Icon::Vesk_Happy_1,
       overSave([](const GameSaveData& s) { return Rules::CountCompletedLevelsWithCondition(s, noDeaths) > 14; })},
      {Type::OnSave, ID::DEATHS_NONE_ALL_LEVELS, Icon::Vesk_Happy_1, overSave([](const GameSaveData& s) {
         // Compares with the full number of levels, so a single level missing from the count keeps
         // this locked.
         return Rules::CountCompletedLevelsWithCondition(s, noDeaths) == Constants::TOTAL_LEVELS;
       })},
      {Type::OnDeath, ID::DEATHS_10_ANY_LEVEL, Icon::Vesk_Scared_1,
       [] { return manager() != nullptr && manager()->DeathCount > 9; }},
      {Type::OnDeath, ID::DEATHS_25_ANY_LEVEL, Icon::Vesk_Scared_1,
       [] { return manager() != nullptr && manager()->DeathCount > 24; }},
      {Type::OnDeath, ID::DEATHS_100, Icon::Vesk_Fall_1,
       overSave([](const GameSaveData& s) { return s.TOTAL_DEATHS >= 100; })},
      {Type::OnDeath, ID::DEATHS_PIT, Icon::Wreck_pit_1,
       diedTo({Constants::HAZARD_LAVA, Constants::HAZARD_ACID, Constants::HAZARD_TAR, Constants::HAZARD_TOXIC,
               Constants::HAZARD_COAL_PILE})},
      {Type::OnDeath, ID::DEATHS_CHAINSAW, Icon::Wreck_saw_1, diedTo({Constants::HAZARD_SAW})},
      {Type::OnDeath, ID::DEATHS_LASER, Icon::Wreck_laser_1, diedTo({Constants::HAZARD_LASERS})},
      {Type::OnDeath, ID::DEATHS_HOTCOALS, Icon::Wreck_coals_1, diedTo({Constants::HAZARD_COAL})},
      {Type::OnDeath, ID::DEATHS_RIVETS, Icon::Wreck_rivet_1, diedTo({Constants::HAZARD_RIVET})},
      {Type::OnDeath, ID::DEATHS_FAN, Icon::Wreck_fan_1, diedTo({Constants::HAZARD_FAN})},
      {Type::OnDeath, ID::DEATHS_CRUSHERS, Icon::Wreck_crusher_1, diedTo({Constants::HAZARD_CRUSHER})},
      {Type::OnDeath, ID::DEATHS_BLOB, Icon::Wreck_bucket_1, diedTo({Constants::HAZARD_LAVA_BLOB})},
      {Type::OnDeath, ID::DEATHS_DRONE, Icon::Wreck_drone_1, diedTo({Constants::HAZARD_DRONE})},
      {Type::OnDeath, ID::DEATHS_PROXIMITY_MINE, Icon::Wreck_proxy_mine_1, diedTo({Constants::HAZARD_PROX_MINE})},
      {Type::OnDeath, ID::DEATHS_SEA_MINE, Icon::Wreck_sea_mine_1, diedTo({Constants::HAZARD_SEA_MINE})},
      {Type::OnDeath, ID::DEATHS_FIRE, Icon::Wreck_fire_1, diedTo({Constants::HAZARD_FIRE})},
      {Type::OnDeath, ID::DEATHS_ELECTRIC_ANCHOR, Icon::Wreck_elec_bolt_1,
       diedTo({Constants::HAZARD_ELECTRIC_ANCHOR})},
      // Looked at before the boss's own row below, so the boss death that completes the set
      // counts for this one at the next death.
      {Type::OnDeath, ID::DEATHS_ALL_HAZARDS, Icon::Vesk_Explode_1, overSave([](const GameSaveData& s) {
         // hazardDeaths is defined further down and is still empty while this table is being
         // built. That does no harm, because the lambda reads it only when the rule is checked.
         return std::all_of(DefinedAchievements::hazardDeaths.begin(), DefinedAchievements::hazardDeaths.end(),
                            [&s](ID id) { return hasUnlocked(s, id); });
       })},
      {Type::OnDeath, ID::DEATHS_MEKRA, Icon::Mekra_1,
       diedTo({Constants::HAZARD_MEKRA_SHIELD, Constants::HAZARD_MEKRA_LASER})},
      {Type::OnSave, ID::COMPLETED_ALL_ACHIEVEMENTS, Icon::Vesk_Happy_1, overSave([](const GameSaveData& s) {
         // The 1 stands for this achievement itself: if k_Count were 50, it would be earned with
         // 49 others unlocked. The first test is needed because once this one is in the set, a
         // count of 49 would include it and the sum would match with another still locked.
         return !hasUnlocked(s, ID::COMPLETED_ALL_ACHIEVEMENTS) &&
                DefinedAchievements::k_Count == s.UNLOCKED_ACHIEVEMENTS.Count() + 1;
       })},
  };
}

// Rows are appended in table order, so within a group they keep their relative places. A type with
// no rows gets no entry at all, which a lookup has to allow for.
std::map<Type, std::vector<Achievement>> groupByType(const std::vector<Achievement>& rows) {
  std::map<Type, std::vector<Achievement>> byType;
  for (const Achievement& row : rows) byType[row.unlockType].push_back(row);
  return byType;
}

}  // namespace

// Built in this order: the groups copy the finished list.
const std::vector<Achievement> DefinedAchievements::list = buildList();
// The groups hold their own copies, so a row found here is a different object from the one Find
// returns for the same id.
const std::map<DefinedAchievements::UnlockType, std::vector<Achievement>> DefinedAchievements::UnlockTypeToAchievement =
    groupByType(DefinedAchievements::list);
// Lists the same five hazards as the DEATHS_PIT row, so a change to one of the two has to be made
// in the other.
const std::vector<std::string> DefinedAchievements::hazardPitsList = {
    std::string(Constants::HAZARD_LAVA), std::string(Constants::HAZARD_ACID), std::string(Constants::HAZARD_TAR),
    std::string(Constants::HAZARD_TOXIC), std::string(Constants::HAZARD_COAL_PILE)};
// Takes each integer from DEATHS_PIT to DEATHS_MEKRA, both ends included. The range follows the
// enum's numbering and not the table, so an id given a value between those two joins the set
// needed for DEATHS_ALL_HAZARDS.
const std::vector<DefinedAchievements::ID> DefinedAchievements::hazardDeaths = [] {
  std::vector<ID> ids;
  for (int id = static_cast<int>(ID::DEATHS_PIT); id <= static_cast<int>(ID::DEATHS_MEKRA); ++id) {
    ids.push_back(static_cast<ID>(id));
  }
  return ids;
}();

// Forms the atlas name followed by the sprite name in brackets. An unlocked bolt_1 ends in
// "[bolt_1]"; a locked one has the locked suffix between the name and the closing bracket. With no
// save loaded, each achievement counts as locked.
std::string DefinedAchievements::IconKey(const Achievement& achievement) {
  const GameSaveData* s = save();
  const bool unlocked = s != nullptr && hasUnlocked(*s, achievement.achievementID);
  std::string key(k_IconAtlas);
  key += '[';
  key += NameOf(achievement.iconAddress);
  if (!unlocked) key += k_LockedIconSuffix;
  key += ']';
  return key;
}

engine::Task<engine::AssetLoadResult<engine::Sprite>> DefinedAchievements::GetAchievementSprite(
    const Achievement& achievement) {
  // The key is fixed when the load is requested, so a sprite fetched while locked has to be
  // requested again after the unlock.
  return engine::Assets::LoadAssetAsync<engine::Sprite>(IconKey(achievement));
}

std::string_view DefinedAchievements::NameOf(ID id) {
  return SaveIdNames::NameOf(SaveIdNames::Achievements(), static_cast<int>(id));
}

std::string_view DefinedAchievements::NameOf(IconAddress icon) {
  const int i = static_cast<int>(icon);
  // Guards the array against values cast from outside the enum; the caller gets an empty name for
  // them.
  if (i < 0 || i >= k_IconCount) return {};
  return k_IconNames[static_cast<std::size_t>(i)];
}

std::string_view DefinedAchievements::NameOf(UnlockType type) {
  // There is no default case, so a compiler that checks enum switches can point out a new type. A
  // value outside the enum falls through to the empty name.
  switch (type) {
    case UnlockType::OnSave:
      return "OnSave";
    case UnlockType::OnDeath:
      return "OnDeath";
    case UnlockType::Instant:
      return "Instant";
  }
  return {};
}

// Searches in table order, so the first row wins if an id appears twice. The pointer leads into
// the static table: it stays valid while the program runs and must not be deleted. An id without a
// row gives null.
const Achievement* DefinedAchievements::Find(ID id) {
  for (const Achievement& row : list) {
    if (row.achievementID == id) return &row;
  }
  return nullptr;
}
