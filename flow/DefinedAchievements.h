#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetLoadResult.h"
#include "engine/core/Task.h"
#include "engine/render/Sprite.h"

class Achievement;

// The game's 44 achievements: for each, when it is looked at, its icon and the rule that earns
// it. The achievement service runs the rules; the achievements screen and the unlock toasts
// show the rows in table order. Id values match the names the save stores
// (SaveIdNames::Achievements()).
class DefinedAchievements {
 public:
  enum class UnlockType : int {
    OnSave = 0,
    OnDeath = 1,
    Instant = 2,
  };

  enum class ID : int {
    SAVED_FIRST_BOT = 0,
    SAVED_ALL_BOTS_ANY_WORLD = 1,
    SAVED_HALF_BOTS = 2,
    SAVED_90PERCENT_BOTS = 3,
    SAVED_ALL_BOTS = 4,
    DIE_WITH_BOT = 5,
    MISSED_BOT_BOSS_LEVEL = 6,
    GRAPPLE_FIRST_BOLT = 7,
    GRAPPLE_MISS_100 = 8,
    COMPLETED_FIRST_LEVEL = 9,
    COMPLETED_FIRST_FLOOR = 10,
    COMPLETED_SECOND_FLOOR = 11,
    COMPLETED_THIRD_FLOOR = 12,
    COMPLETED_FOURTH_FLOOR = 13,
    COMPLETED_FIFTH_FLOOR = 14,
    DEATHS_NONE_ANY_LEVEL = 15,
    DEATHS_NONE_ALL_BOSSES = 16,
    DEATHS_NONE_FIRST_BOSS = 17,
    DEATHS_NONE_SECOND_BOSS = 18,
    DEATHS_NONE_THIRD_BOSS = 19,
    DEATHS_NONE_FOURTH_BOSS = 20,
    DEATHS_NONE_FIFTH_BOSS = 21,
    DEATHS_NONE_HALF_LEVELS = 22,
    DEATHS_NONE_ALL_LEVELS = 23,
    DEATHS_10_ANY_LEVEL = 24,
    DEATHS_25_ANY_LEVEL = 25,
    DEATHS_100 = 26,
    DEATHS_PIT = 27,
    DEATHS_CHAINSAW = 28,
    DEATHS_LASER = 29,
    DEATHS_HOTCOALS = 30,
    DEATHS_RIVETS = 31,
    DEATHS_FAN = 32,
    DEATHS_CRUSHERS = 33,
    DEATHS_BLOB = 34,
    DEATHS_DRONE = 35,
    DEATHS_PROXIMITY_MINE = 36,
    DEATHS_SEA_MINE = 37,
    DEATHS_FIRE = 38,
    DEATHS_ELECTRIC_ANCHOR = 39,
    DEATHS_MEKRA = 40,
    DEATHS_ALL_HAZARDS = 41,
    COMPLETED_THE_GAME = 42,
    COMPLETED_ALL_ACHIEVEMENTS = 43,
  };

  // The icons, by their names in the "AchievementIcons" atlas.
  enum class IconAddress : int {
    bots_miss_1 = 0,
    Vesk_Explode_1 = 1,
    Vesk_Fast_1 = 2,
    Vesk_Happy_1 = 3,
    Vesk_Scared_1 = 4,
    Flr_1 = 5,
    Flr_2 = 6,
    Flr_3 = 7,
    Flr_4 = 8,
    Flr_5 = 9,
    fwd = 10,
    hook_1 = 11,
    bots_get_1 = 12,
    bots_get_2 = 13,
    bots_get_3 = 14,
    bots_get_4 = 15,
    bots_get_5 = 16,
    bolt_1 = 17,
    bolt_2 = 18,
    Vesk_Cool_1 = 19,
    Vesk_Cool_2 = 20,
    Vesk_Cool_3 = 21,
    Mekra_1 = 22,
    Mekra_2 = 23,
    Mekra_3 = 24,
    Mekra_4 = 25,
    Mekra_5 = 26,
    Vesk_Fall_1 = 27,
    Wreck_pit_1 = 28,
    Wreck_saw_1 = 29,
    Wreck_laser_1 = 30,
    Wreck_coals_1 = 31,
    Wreck_rivet_1 = 32,
    Wreck_fan_1 = 33,
    Wreck_crusher_1 = 34,
    Wreck_bucket_1 = 35,
    Wreck_drone_1 = 36,
    Wreck_proxy_mine_1 = 37,
    Wreck_sea_mine_1 = 38,
    Wreck_fire_1 = 39,
    Wreck_elec_bolt_1 = 40,
  };

  static constexpr int k_Count = 44;
  static constexpr int k_IconCount = 41;
  static constexpr std::string_view k_IconAtlas = "AchievementIcons";
  static constexpr std::string_view k_LockedIconSuffix = "_UN";

  // Every row in table order: the order rows of one type are evaluated in, and the order the
  // achievements screen lists them.
  static const std::vector<Achievement> list;
  // The rows of each unlock type, in table order.
  static const std::map<UnlockType, std::vector<Achievement>> UnlockTypeToAchievement;
  // The hazard names that count as falling into a pit.
  static const std::vector<std::string> hazardPitsList;
  // The achievements for dying to each kind of hazard (DEATHS_PIT to DEATHS_MEKRA).
  static const std::vector<ID> hazardDeaths;

  // The icon at "AchievementIcons[<icon>]", or its locked look "AchievementIcons[<icon>_UN]"
  // while the loaded save lacks the achievement or no save is loaded.
  static engine::Task<engine::AssetLoadResult<engine::Sprite>> GetAchievementSprite(const Achievement& achievement);
  static std::string IconKey(const Achievement& achievement);

  // The names the string tables and the logs use ("SAVED_FIRST_BOT", "bolt_1", "OnSave").
  static std::string_view NameOf(ID id);
  static std::string_view NameOf(IconAddress icon);
  static std::string_view NameOf(UnlockType type);
  // The first row of the id; null for a value outside the table.
  static const Achievement* Find(ID id);
};
