#pragma once

// The game's achievement ids and when each is looked at. The rows and rules come with the
// online services; until then the ids and unlock types are what the rest of the game names.
// Values match the names the save stores (SaveIdNames::Achievements()).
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

  static constexpr int k_Count = 44;
};
