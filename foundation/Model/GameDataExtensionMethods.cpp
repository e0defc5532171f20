/*
 * Answers questions about a save that the caller passes in, and keeps no state of its own. Lookups
 * scan LEVEL_RECORDS from the front, so the first matching record wins. The completion queries go
 * through TryGetLevelRecord and leave the save unchanged, while GetOrCreateLevelRecord may append
 * to it. The totals instead add up the stored records directly, so two records for one level both
 * count there. Settings take a separate path: ApplyToApp hands each value to a hook when that hook
 * is set.
 */
#include "foundation/Model/GameDataExtensionMethods.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/Model/SaveJson.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"

namespace {

// Sums of values read from a document can exceed an int; they saturate instead of wrapping.
int saturate(std::int64_t sum) {
  // The clamp must come before the cast, while the sum is still 64 bits wide. Two records with
  // 2000000000 deaths each sum to 4000000000, which comes back as 2147483647.
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

LevelSaveData& GameDataExtensionMethods::GetOrCreateLevelRecord(GameSaveData& save, int buildIndex) {
  for (LevelSaveData& record : save.LEVEL_RECORDS) {
    if (record.SCENE_ID == buildIndex) return record;
  }
  return save.LEVEL_RECORDS.emplace_back(buildIndex);
}

LevelSaveData& GameDataExtensionMethods::GetOrCreateLevelRecord(GameSaveData& save, int world, int level) {
  for (LevelSaveData& record : save.LEVEL_RECORDS) {
    if (record.WORLD == world && record.LEVEL == level) return record;
  }
  // The new record takes WORLD and LEVEL from the scene's name, not from the arguments, so a later
  // call with the same pair finds it only when the two agree.
  return save.LEVEL_RECORDS.emplace_back(BasicUtils::GetSceneBuildIndexByWorldAndLevel(world, level));
}

// Returns by value, so changing the result never reaches the save. Use GetOrCreateLevelRecord when
// the change has to be kept.
LevelSaveData GameDataExtensionMethods::TryGetLevelRecord(const GameSaveData& save, int world, int level) {
  for (const LevelSaveData& record : save.LEVEL_RECORDS) {
    if (record.WORLD == world && record.LEVEL == level) return record;
  }
  return LevelSaveData(BasicUtils::GetSceneBuildIndexByWorldAndLevel(world, level));
}

int GameDataExtensionMethods::GetTotalBots(const GameSaveData& save) {
  std::int64_t total = 0;
  for (const LevelSaveData& record : save.LEVEL_RECORDS) total += static_cast<std::int64_t>(record.ROBOT_IDS.size());
  return saturate(total);
}

float GameDataExtensionMethods::GetTotalTime(const GameSaveData& save) {
  float total = 0.0f;
  for (const LevelSaveData& record : save.LEVEL_RECORDS) {
    // Exact comparison works because -1 is the stored marker and a float holds it exactly. Times
    // of 12.5, -1 and 30 total 42.5.
    if (record.TIME != -1.0f) total += record.TIME;
  }
  return total;
}

// Sums the per-level counts and does not read the save's own TOTAL_DEATHS field. Counts of 3, -1
// and 2 give 5, because the marker is skipped rather than subtracted.
int GameDataExtensionMethods::GetTotalDeaths(const GameSaveData& save) {
  std::int64_t total = 0;
  for (const LevelSaveData& record : save.LEVEL_RECORDS) {
    if (record.DEATHS != -1) total += record.DEATHS;
  }
  return saturate(total);
}

bool GameDataExtensionMethods::WasCompletedOnce(const LevelSaveData& record) { return record.COMPLETED_COUNT > 0; }

// A TIME of 12.3456 scores 12345, and the "no result" time of -1 scores 0. The lower test is
// written as a negated comparison because every comparison with NaN is false, so NaN also ends up
// at 0.
std::uint32_t GameDataExtensionMethods::GetScoreForLeaderboard(const LevelSaveData& record) {
  // float32 throughout, as the board's scores were always computed.
  const float milliseconds = std::floor(record.TIME * 1000.0f);
  // Converting a negative, huge or NaN float to an unsigned integer is undefined; the board
  // only ever sees finished runs, so those get the nearest meaningful score.
  if (!(milliseconds >= 0.0f)) return 0;
  // The bound is 2^32, which a float holds exactly; the largest 32-bit unsigned value is one less
  // and would be rounded. Anything below the bound fits the cast.
  if (milliseconds >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(milliseconds);
}

// Results become 0, not the -1 marker, so the record counts as having results from here on. Its
// scene, world, level, UNLOCKED flag and completion count stay as they were.
void GameDataExtensionMethods::Reset(LevelSaveData& record) {
  record.DEATHS = 0;
  record.GRAPPLES = 0;
  record.TIME = 0.0f;
  record.ROBOT_IDS.clear();
}

// Bots 0 and 3 print as "[0, 3]", and a record without bots prints "[]".
std::string GameDataExtensionMethods::Print(const LevelSaveData& record) {
  std::string bots = "[";
  for (std::size_t i = 0; i < record.ROBOT_IDS.size(); ++i) {
    if (i > 0) bots += ", ";
    bots += std::to_string(record.ROBOT_IDS[i]);
  }
  bots += "]";
  return "ID:" + std::to_string(record.SCENE_ID) + "\nWAS_COMPLETED_ONCE:" + (WasCompletedOnce(record) ? "True" : "False") +
         "\nTIME:" + SaveJson::PlainFloatText(record.TIME) + "\nDEATHS:" + std::to_string(record.DEATHS) +
         "\nGRAPPLES:" + std::to_string(record.GRAPPLES) + "\nROBOT_IDS:" + bots;
}

void GameDataExtensionMethods::ApplyToApp(const SettingsData& settings) { ApplyToApp(settings, SettingsAppHooks::Installed()); }

// Each hook is tested before its call, so settings can be applied while only some of the hooks are
// set.
void GameDataExtensionMethods::ApplyToApp(const SettingsData& settings, const SettingsAppHooks& hooks) {
  if (hooks.setMasterVolume) hooks.setMasterVolume(settings.MasterVolume);
  if (hooks.setMusicVolume) hooks.setMusicVolume(settings.MusicVolume);
  if (hooks.setSFXVolume) hooks.setSFXVolume(settings.SFXVolume);
  if (hooks.setScreenShakeEnabled) hooks.setScreenShakeEnabled(settings.ScreenShakeEnabled);
  if (hooks.showTimer) hooks.showTimer(settings.ShowTimer);
  if (hooks.setGameSpeed) hooks.setGameSpeed(settings.GameSpeed);
  if (hooks.setTouchJoystickFixed) {
    // The first argument picks the stick: true for the left one, false for the right one.
    hooks.setTouchJoystickFixed(true, settings.LeftJoystickFixed);
    hooks.setTouchJoystickFixed(false, settings.RightJoystickFixed);
  }
  // The counter is shown only by the options toggle, never by applying settings.
  if (hooks.showFPSCounter) hooks.showFPSCounter(false);
}

bool GameDataExtensionMethods::HasCompletedLevelWithCondition(const GameSaveData& save, const Condition& condition) {
  for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
    for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
      LevelSaveData record = TryGetLevelRecord(save, world, level);
      // The completion test comes first, so the condition is never called for a level that was not
      // completed. The search ends at the first match.
      if (WasCompletedOnce(record) && condition(record)) return true;
    }
  }
  return false;
}

int GameDataExtensionMethods::CountCompletedLevelsWithCondition(const GameSaveData& save, const Condition& condition) {
  int count = 0;
  for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
    for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
      LevelSaveData record = TryGetLevelRecord(save, world, level);
      if (WasCompletedOnce(record) && condition(record)) ++count;
    }
  }
  return count;
}

// A single failing level rules out its world, and the inner loop then stops early. If worlds 1 and
// 3 pass on every level but world 2 fails on level 4, the result is 2 and levels 5 and 6 of world
// 2 are not looked up.
int GameDataExtensionMethods::CountCompletedWorldsWithCondition(const GameSaveData& save, const Condition& condition) {
  int count = 0;
  for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
    bool all = true;
    for (int level = 1; level <= Constants::LEVELS_PER_WORLD && all; ++level) {
      LevelSaveData record = TryGetLevelRecord(save, world, level);
      all = WasCompletedOnce(record) && condition(record);
    }
    if (all) ++count;
  }
  return count;
}

bool GameDataExtensionMethods::HasAllBotsInWorld(const GameSaveData& save, int world) {
  for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
    // Compares only the number of bots, so it relies on ROBOT_IDS holding distinct, valid indices.
    // LevelSaveData::ReadJson keeps that rule for loaded records, and code that adds bots must
    // keep it too.
    if (TryGetLevelRecord(save, world, level).ROBOT_IDS.size() < static_cast<std::size_t>(Constants::BOTS_PER_LEVEL)) {
      return false;
    }
  }
  return true;
}

bool GameDataExtensionMethods::HasZeroDeaths(const GameSaveData& save) {
  for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
    for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
      LevelSaveData record = TryGetLevelRecord(save, world, level);
      // One level that was never completed is enough for false, even when no record holds a death.
      if (!WasCompletedOnce(record) || record.DEATHS > 0) return false;
    }
  }
  return true;
}
