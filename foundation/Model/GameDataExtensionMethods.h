#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/LevelSaveData.h"
#include "foundation/Model/SettingsAppHooks.h"
#include "foundation/Model/SettingsData.h"

// Lookups, totals and completion queries over a save, and applying the settings.
class GameDataExtensionMethods {
 public:
  using Condition = std::function<bool(const LevelSaveData&)>;

  // The first record of the build index; appended when there is none. The reference stays valid
  // while the save lives (records are never removed).
  static LevelSaveData& GetOrCreateLevelRecord(GameSaveData& save, int buildIndex);
  // The first record of the world and level; when there is none, a record for the build index
  // of that world and level's scene is appended (SCENE_ID -1, WORLD and LEVEL 0 when the build
  // has no such scene).
  static LevelSaveData& GetOrCreateLevelRecord(GameSaveData& save, int world, int level);
  // A copy of the first record of the world and level; when there is none, a fresh record for
  // that level that is not added to the save (never completed, no results, no bots).
  static LevelSaveData TryGetLevelRecord(const GameSaveData& save, int world, int level);

  static int GetTotalBots(const GameSaveData& save);
  static float GetTotalTime(const GameSaveData& save);   // over records with a time
  static int GetTotalDeaths(const GameSaveData& save);   // over records with a death count

  static bool WasCompletedOnce(const LevelSaveData& record);
  // floor(TIME * 1000) as milliseconds; 0 for a negative (or not finite) time.
  static std::uint32_t GetScoreForLeaderboard(const LevelSaveData& record);
  // Zero results and no bots: the start of a run's statistics.
  static void Reset(LevelSaveData& record);
  static std::string Print(const LevelSaveData& record);

  // Applies the settings through SettingsAppHooks::Installed(), in this order: the three volumes,
  // the camera shake, the HUD timer, the game speed, the left then right touch stick, and the
  // frame counter, which is always hidden.
  static void ApplyToApp(const SettingsData& settings);
  static void ApplyToApp(const SettingsData& settings, const SettingsAppHooks& hooks);

  // The queries below walk the 30 levels, world 1 level 1 to world 5 level 6, each taken with
  // TryGetLevelRecord, so a level without a record counts as never completed.
  static bool HasCompletedLevelWithCondition(const GameSaveData& save, const Condition& condition);
  static int CountCompletedLevelsWithCondition(const GameSaveData& save, const Condition& condition);
  // Worlds whose six levels were all completed and all satisfy the condition.
  static int CountCompletedWorldsWithCondition(const GameSaveData& save, const Condition& condition);
  // All six levels of the world hold all 8 bots; completion is not needed.
  static bool HasAllBotsInWorld(const GameSaveData& save, int world);
  // All 30 levels completed with no deaths.
  static bool HasZeroDeaths(const GameSaveData& save);
};
