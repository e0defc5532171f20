/*
 * Checks the helpers that look up, total, query, score, print and reset level records, and the one
 * that pushes settings into the app through hooks. Most tests start from newGame, which fills a
 * save with 30 untouched records, and then change a few of them so that the expected totals can be
 * worked out by hand. Untouched records hold -1 for time and deaths, meaning no result yet, and
 * the queries have to tell that apart from zero. Record lookups depend on the scene list the
 * fixture provides, while the hook test needs no scenes and stands outside it.
 */
#include "foundation/Model/GameDataExtensionMethods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/foundation/Model/ModelScenes.h"
#include "tests/support/ScopedGlobals.h"

using Ext = GameDataExtensionMethods;

class GameDataExtensionMethodsTest : public ModelScenes {
 protected:
  // A save with a record for every level, as a new game makes them.
  static GameSaveData newGame() {
    // Records are appended world by world, so a record's position is (world - 1) * 6 + (level -
    // 1). Position 7, for example, is world 2, level 2. Tests that index LEVEL_RECORDS directly
    // depend on this order.
    GameSaveData save;
    for (int world = 1; world <= 5; ++world) {
      for (int level = 1; level <= 6; ++level) Ext::GetOrCreateLevelRecord(save, world, level);
    }
    return save;
  }
  // The count of 1 is what makes the record completed; a time or a death count alone does not.
  static void complete(LevelSaveData& record, int deaths) {
    record.COMPLETED_COUNT = 1;
    record.DEATHS = deaths;
    record.TIME = 10.0f;
  }
};

TEST_F(GameDataExtensionMethodsTest, LevelRecordsFromSceneNames) {
  struct Case {
    int buildIndex;
    int world;
    int level;
  };
  // World and level come from the scene's name, not from the index. A scene without those numbers,
  // and an index outside the list such as 99 or -1, both give 0 and 0 while SCENE_ID keeps the
  // index it was given.
  for (const Case& c : {Case{IndexOf(1, 2), 1, 2}, Case{IndexOf(5, 6), 5, 6}, Case{1, 0, 1}, Case{0, 0, 0}, Case{99, 0, 0},
                        Case{-1, 0, 0}}) {
    LevelSaveData record(c.buildIndex);
    EXPECT_EQ(record.SCENE_ID, c.buildIndex);
    EXPECT_EQ(record.WORLD, c.world) << c.buildIndex;
    EXPECT_EQ(record.LEVEL, c.level) << c.buildIndex;
    EXPECT_EQ(record.TIME, -1.0f);
    EXPECT_EQ(record.COMPLETED_COUNT, 0);
  }
  // The world number does not fit in 32 bits and reads as 0, yet the level after the dot is still
  // parsed as 2. This replaces the scene list, so checks that use IndexOf have to come before it.
  engine::BuildSettings::SetScenes({"scenes/99999999999.02 Too Big.json"});
  EXPECT_EQ(LevelSaveData(0).WORLD, 0);
  EXPECT_EQ(LevelSaveData(0).LEVEL, 2);
}

TEST_F(GameDataExtensionMethodsTest, LookupsCreateOnlyWhenAsked) {
  GameSaveData save;
  // A missing record comes back filled in for its scene but is not added to the save.
  LevelSaveData detached = Ext::TryGetLevelRecord(save, 2, 3);
  EXPECT_TRUE(save.LEVEL_RECORDS.empty());
  EXPECT_EQ(detached.SCENE_ID, IndexOf(2, 3));
  EXPECT_FALSE(Ext::WasCompletedOnce(detached));

  LevelSaveData& created = Ext::GetOrCreateLevelRecord(save, 2, 3);
  created.DEATHS = 4;
  EXPECT_EQ(save.LEVEL_RECORDS.size(), 1u);
  // Comparing addresses proves that both overloads return the stored record itself, not an equal
  // copy.
  EXPECT_EQ(&Ext::GetOrCreateLevelRecord(save, 2, 3), &created);
  EXPECT_EQ(&Ext::GetOrCreateLevelRecord(save, IndexOf(2, 3)), &created);
  EXPECT_EQ(Ext::TryGetLevelRecord(save, 2, 3).DEATHS, 4);

  // Appending more records keeps the earlier reference valid.
  for (int i = 0; i < 200; ++i) Ext::GetOrCreateLevelRecord(save, 1000 + i);
  EXPECT_EQ(created.DEATHS, 4);
  EXPECT_EQ(save.LEVEL_RECORDS.size(), 201u);

  // No scene for the world and level: the record cannot be found again by them.
  GameSaveData other;
  LevelSaveData& orphan = Ext::GetOrCreateLevelRecord(other, 6, 1);
  EXPECT_EQ(orphan.SCENE_ID, -1);
  EXPECT_EQ(orphan.WORLD, 0);
  EXPECT_EQ(orphan.LEVEL, 0);
  Ext::GetOrCreateLevelRecord(other, 6, 1);
  EXPECT_EQ(other.LEVEL_RECORDS.size(), 2u);
}

TEST_F(GameDataExtensionMethodsTest, TotalsSkipMissingResults) {
  GameSaveData save = newGame();
  save.LEVEL_RECORDS[0].ROBOT_IDS = {0, 1, 2};
  save.LEVEL_RECORDS[7].ROBOT_IDS = {5};
  save.LEVEL_RECORDS[0].TIME = 10.5f;
  save.LEVEL_RECORDS[3].TIME = 2.25f;
  save.LEVEL_RECORDS[0].DEATHS = 3;
  save.LEVEL_RECORDS[9].DEATHS = 0;
  save.LEVEL_RECORDS[12].DEATHS = 7;
  // Bots are 3 + 1 = 4, time is 10.5 + 2.25 = 12.75 and deaths are 3 + 0 + 7 = 10. The -1 in the
  // other records must be left out, or each would lower the sum by one. The times are exact in
  // binary, so plain equality works.
  EXPECT_EQ(Ext::GetTotalBots(save), 4);
  EXPECT_EQ(Ext::GetTotalTime(save), 12.75f);
  EXPECT_EQ(Ext::GetTotalDeaths(save), 10);

  // Counts from a hand-edited document must not overflow.
  save.LEVEL_RECORDS[1].DEATHS = 2147483647;
  save.LEVEL_RECORDS[2].DEATHS = 2147483647;
  // The true sum is 4294967304, so the total stops at the largest 32-bit signed value instead of
  // wrapping.
  EXPECT_EQ(Ext::GetTotalDeaths(save), 2147483647);
}

TEST_F(GameDataExtensionMethodsTest, CompletionQueries) {
  const Ext::Condition anything = [](const LevelSaveData&) { return true; };
  const Ext::Condition noDeaths = [](const LevelSaveData& r) { return r.DEATHS <= 0; };

  GameSaveData empty;
  EXPECT_FALSE(Ext::HasCompletedLevelWithCondition(empty, anything));
  EXPECT_EQ(Ext::CountCompletedLevelsWithCondition(empty, anything), 0);
  // A save without records is not a deathless one: there must be completed levels to judge.
  EXPECT_FALSE(Ext::HasZeroDeaths(empty));

  // Every bot of world 2 rescued, nothing completed.
  GameSaveData bots = newGame();
  // A full level holds the eight bot indices 0 to 7, and the world needs all six levels full.
  // Taking one bot from level 6 below is enough to fail it.
  for (int level = 1; level <= 6; ++level) Ext::GetOrCreateLevelRecord(bots, 2, level).ROBOT_IDS = {0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_TRUE(Ext::HasAllBotsInWorld(bots, 2));
  EXPECT_FALSE(Ext::HasAllBotsInWorld(bots, 1));
  Ext::GetOrCreateLevelRecord(bots, 2, 6).ROBOT_IDS.pop_back();
  EXPECT_FALSE(Ext::HasAllBotsInWorld(bots, 2));

  // World 1 complete without deaths (one record with no death count yet), world 3 complete but
  // with a death, world 4 missing its last level.
  GameSaveData save = newGame();
  for (int level = 1; level <= 6; ++level) {
    complete(Ext::GetOrCreateLevelRecord(save, 1, level), level == 4 ? -1 : 0);
    complete(Ext::GetOrCreateLevelRecord(save, 3, level), level == 2 ? 1 : 0);
    if (level < 6) complete(Ext::GetOrCreateLevelRecord(save, 4, level), 0);
  }
  Ext::GetOrCreateLevelRecord(save, 5, 6).DEATHS = 0;  // not completed: never counts
  EXPECT_TRUE(Ext::HasCompletedLevelWithCondition(save, noDeaths));
  EXPECT_FALSE(Ext::HasCompletedLevelWithCondition(save, [](const LevelSaveData& r) { return r.DEATHS > 5; }));
  // Worlds 1 and 3 give 6 levels each and world 4 gives 5, so 17. Without deaths it is 16: world 3
  // level 2 drops out, while world 1 level 4 stays because its -1 also satisfies DEATHS <= 0.
  EXPECT_EQ(Ext::CountCompletedLevelsWithCondition(save, anything), 17);
  EXPECT_EQ(Ext::CountCompletedLevelsWithCondition(save, noDeaths), 16);
  // A world counts when all six of its levels are completed and meet the condition. Worlds 1 and 3
  // do so for any result, and just world 1 does without deaths.
  EXPECT_EQ(Ext::CountCompletedWorldsWithCondition(save, anything), 2);
  EXPECT_EQ(Ext::CountCompletedWorldsWithCondition(save, noDeaths), 1);
  EXPECT_FALSE(Ext::HasZeroDeaths(save));

  GameSaveData flawless = newGame();
  for (LevelSaveData& record : flawless.LEVEL_RECORDS) complete(record, 0);
  EXPECT_TRUE(Ext::HasZeroDeaths(flawless));
  EXPECT_EQ(Ext::CountCompletedWorldsWithCondition(flawless, noDeaths), 5);
  // The last record is world 5, level 6. Its deaths are still 0, so the failure comes from the
  // missing completion.
  flawless.LEVEL_RECORDS.back().COMPLETED_COUNT = 0;
  EXPECT_FALSE(Ext::HasZeroDeaths(flawless));
}

TEST_F(GameDataExtensionMethodsTest, LeaderboardScoreIsFloat32Milliseconds) {
  struct Case {
    float time;
    std::uint32_t score;
  };
  const float awkward = 4.003f;
  // Fractions of a millisecond are cut, not rounded: 12.3456 gives 12345. The awkward case
  // computes its expectation with the same float multiplication, because rounding in that product
  // can decide which whole number is reached. A negative time scores 0 and a huge one stops at the
  // largest 32-bit unsigned value.
  for (const Case& c : {Case{75.5f, 75500u}, Case{12.3456f, 12345u}, Case{0.0f, 0u},
                        Case{awkward, static_cast<std::uint32_t>(std::floor(awkward * 1000.0f))}, Case{-1.0f, 0u},
                        Case{1e30f, 4294967295u}}) {
    LevelSaveData record(0);
    record.TIME = c.time;
    EXPECT_EQ(Ext::GetScoreForLeaderboard(record), c.score) << c.time;
  }
}

TEST_F(GameDataExtensionMethodsTest, ResetAndPrint) {
  LevelSaveData record(IndexOf(1, 2));
  record.TIME = 75.5f;
  record.DEATHS = 3;
  record.GRAPPLES = 9;
  record.ROBOT_IDS = {1, 4};
  record.COMPLETED_COUNT = 2;
  EXPECT_EQ(Ext::Print(record), "ID:7\nWAS_COMPLETED_ONCE:True\nTIME:75.5\nDEATHS:3\nGRAPPLES:9\nROBOT_IDS:[1, 4]");

  Ext::Reset(record);
  // Reset writes 0, not the -1 of a newly built record, and leaves the completion count alone.
  EXPECT_EQ(record.TIME, 0.0f);
  EXPECT_EQ(record.DEATHS, 0);
  EXPECT_EQ(record.GRAPPLES, 0);
  EXPECT_TRUE(record.ROBOT_IDS.empty());
  EXPECT_EQ(record.COMPLETED_COUNT, 2);
}

TEST(GameDataExtensionMethodsApplyTest, AppliesInOrderAndAlwaysHidesTheFrameCounter) {
  std::vector<std::string> calls;
  SettingsAppHooks hooks;
  // The returned lambda outlives this call, so it copies the name pointer and refers only to the
  // shared call list.
  auto number = [&](const char* name) { return [&calls, name](float v) { calls.push_back(name + std::to_string(v)); }; };
  auto flag = [&](const char* name) { return [&calls, name](bool v) { calls.push_back(std::string(name) + (v ? "1" : "0")); }; };
  hooks.setMasterVolume = number("master ");
  hooks.setMusicVolume = number("music ");
  hooks.setSFXVolume = number("sfx ");
  hooks.setScreenShakeEnabled = flag("shake ");
  hooks.showTimer = flag("timer ");
  hooks.setGameSpeed = number("speed ");
  hooks.setTouchJoystickFixed = [&calls](bool left, bool fixed) {
    calls.push_back(std::string(left ? "left " : "right ") + (fixed ? "1" : "0"));
  };
  hooks.showFPSCounter = flag("fps ");

  SettingsData settings;
  settings.MasterVolume = 0.5f;
  settings.MusicVolume = 0.25f;
  settings.SFXVolume = 0.75f;
  settings.ScreenShakeEnabled = false;
  settings.ShowTimer = true;
  settings.GameSpeed = 2.0f;
  settings.ShowFPS = true;
  Ext::ApplyToApp(settings, hooks);
  // The list fixes the order as well as the values. ShowFPS was set to true above, yet the counter
  // hook must receive false. std::to_string prints six decimals, hence 0.500000.
  EXPECT_EQ(calls, (std::vector<std::string>{"master 0.500000", "music 0.250000", "sfx 0.750000", "shake 0", "timer 1",
                                             "speed 2.000000", "left 1", "right 0", "fps 0"}));

  // Through the installed hooks; missing targets are skipped.
  const testsupport::ScopedOverride installed(SettingsAppHooks::Installed(), SettingsAppHooks{});
  float speed = 0.0f;
  SettingsAppHooks::Installed().setGameSpeed = [&speed](float v) { speed = v; };
  Ext::ApplyToApp(settings);
  EXPECT_EQ(speed, 2.0f);
}
