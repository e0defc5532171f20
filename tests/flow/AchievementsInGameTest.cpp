/*
 * Checks that achievements are unlocked, stored and announced while the whole game runs. A test
 * prepares the game data and then triggers either a death or a save. The unlocked ids can be read
 * from the game data at once, while the toasts and the save file are polled, since they may follow
 * later. Toasts are read in two places, the waiting queue and the slots in use, to tell a queued
 * one from one on the screen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/BuildSettings.h"
#include "engine/text/Text.h"
#include "flow/DefinedAchievements.h"
#include "flow/Managers/GameManager.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"
#include "ui/NotificationUI.h"
#include "ui/NotificationsController.h"
#include "ui/UIManager.h"

namespace {

using ID = DefinedAchievements::ID;

constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";

// The whole game booted headless, signed out as a desktop starts, with a new game in slot 0:
// the achievement service the game manager holds, fed by the real save and death flows.
class AchievementsInGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests do not go on with a
    // game that never started.
    ASSERT_TRUE(game.StartNewGame(0)) << "the game never started";
  }

  GameManager& gm() { return *game.game(); }
  NotificationsController& notifications() { return *game.ui()->Notifications; }
  // Changes the record in memory only; the unlock comes with the save that follows.
  void CompleteFirstLevel() {
    for (LevelSaveData& record : gm().GameData()->LEVEL_RECORDS) {
      if (record.WORLD == 1 && record.LEVEL == 1) record.COMPLETED_COUNT = 1;
    }
  }
  std::vector<std::string> Queued() {
    std::vector<std::string> titles;
    for (const auto& queued : notifications().pendingNotifications()) titles.push_back(queued.primaryMessage);
    return titles;
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> titles;
    for (const auto& slot : notifications().uiNotifications()) {
      if (slot->inUse()) titles.push_back(slot->primaryText->text());
    }
    return titles;
  }
  nlohmann::json SavedAchievements() {
    // A missing or malformed file gives null, whose size() is 0, so the polling conditions simply
    // go on waiting.
    std::ifstream in(game.DataFile("savegamerelease0.json"));
    if (!in.good()) return nullptr;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() ? doc["UNLOCKED_ACHIEVEMENTS"] : nullptr;
  }

  testsupport::GameHarness game;
};

TEST_F(AchievementsInGameTest, ADeathToTheSawOnTheTenthTryIsStoredAndToastedAtOnceInTableOrder) {
  gm().ClearCheckpointData(engine::BuildSettings::BuildIndexByPath(k_Level));
  ASSERT_TRUE(game.LoadAndSettle(k_Level));
  // Nine deaths before this one make it the tenth. The hazard is named by hand, because Hurt is
  // called directly and no saw takes part.
  gm().DeathCount = 9;
  gm().LastDeathHazard = "Saw";
  Health& health = *gm().hero->health;
  health.Hurt(health.currentHealth());

  // Checked with no frame in between: the unlocks are in the game data by the time Hurt returns.
  EXPECT_EQ(gm().GameData()->UNLOCKED_ACHIEVEMENTS.Values(),
            (std::vector<int>{static_cast<int>(ID::DEATHS_10_ANY_LEVEL), static_cast<int>(ID::DEATHS_CHAINSAW)}));
  ASSERT_TRUE(game.RunUntil([this] { return Shown().size() == 2; }, 120)) << "both toasts show at once";
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Persistent", "Sawn Off"}));
  ASSERT_TRUE(game.RunUntilReal([this] { return SavedAchievements().size() == 2; }, 10.0))
      << "the death's own write stores them";
  EXPECT_EQ(SavedAchievements(), (nlohmann::json{"DEATHS_10_ANY_LEVEL", "DEATHS_CHAINSAW"}));
}

TEST_F(AchievementsInGameTest, ASaveOfTheGameStoresTheUnlockAndQueuesItsToastForTheHub) {
  CompleteFirstLevel();
  gm().SaveGameData();
  EXPECT_TRUE(gm().GameData()->UNLOCKED_ACHIEVEMENTS.Contains(static_cast<int>(ID::COMPLETED_FIRST_LEVEL)));
  ASSERT_TRUE(game.RunUntil([this] { return !Queued().empty(); }, 120));
  EXPECT_EQ(Queued(), std::vector<std::string>{"Clocked In"});
  EXPECT_TRUE(Shown().empty()) << "queued, not shown";
  ASSERT_TRUE(game.RunUntilReal([this] { return SavedAchievements().size() == 1; }, 10.0));
  EXPECT_EQ(SavedAchievements(), nlohmann::json{"COMPLETED_FIRST_LEVEL"});

  gm().SaveGameData();
  // Ten frames give a second toast the chance to turn up before the queue is counted.
  game.Frames(10);
  EXPECT_EQ(Queued().size(), 1u) << "known now: the next save toasts nothing";
}

TEST_F(AchievementsInGameTest, SignedOutAnUnlockTheSlotAlreadyHeldIsToastedAgainAtTheFirstSaveOfTheRun) {
  // A slot that holds an unlock the service has not seen in this run.
  gm().GameData()->UNLOCKED_ACHIEVEMENTS.Add(static_cast<int>(ID::COMPLETED_FIRST_LEVEL));
  // The id is already in the slot, so this save adds nothing new there, yet the toast still comes.
  gm().SaveGameData();
  ASSERT_TRUE(game.RunUntil([this] { return !Queued().empty(); }, 120));
  EXPECT_EQ(Queued(), std::vector<std::string>{"Clocked In"});
}

}  // namespace
