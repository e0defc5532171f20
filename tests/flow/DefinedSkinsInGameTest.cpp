/*
 * Boots the whole game without a display and follows skins from an ordinary save to what the
 * player sees and what is stored on disk. Saving triggers the unlock check, which updates the save
 * in memory and the list of skins to reveal; the notification and the slot's document follow
 * later. The tests therefore check the memory state at once and poll for the rest, by frames for
 * work inside the game and by real time for the file. The last test follows the chosen skin
 * through scene changes and a reload of the slot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/BuildSettings.h"
#include "engine/text/Text.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "flow/Skin.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"
#include "ui/NotificationUI.h"
#include "ui/NotificationsController.h"
#include "ui/UIManager.h"

namespace {

using ID = DefinedSkins::ID;

constexpr const char* k_Hub = "scenes/Hub.json";
constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";

// The whole game booted headless with a new game in slot 0.
class SkinsInGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so no test touches a game that
    // never started.
    ASSERT_TRUE(game.StartNewGame(0)) << "the game never started";
  }

  GameManager& gm() { return *game.game(); }
  NotificationsController& notifications() { return *game.ui()->Notifications; }
  // The save's level record of a world and level, made when the build has no such scene.
  void CompleteLevel(int world, int level) {
    GameSaveData& save = *gm().GameData();
    for (LevelSaveData& record : save.LEVEL_RECORDS) {
      if (record.WORLD == world && record.LEVEL == level) {
        // Only the completion is set; the bots and deaths of an existing record stay as they are.
        record.COMPLETED_COUNT = 1;
        return;
      }
    }
    // emplace_back may move the records, so references taken earlier become invalid; this one is
    // used at once and then dropped.
    LevelSaveData& made = save.LEVEL_RECORDS.emplace_back(-1);
    made.WORLD = world;
    made.LEVEL = level;
    made.COMPLETED_COUNT = 1;
  }
  // Made for polling: a file that does not exist yet gives a JSON null and an incomplete one gives
  // a discarded value. Neither is an object, so callers test is_object() and simply try again.
  nlohmann::json SlotDocument() {
    std::ifstream in(game.DataFile("savegamerelease0.json"));
    if (!in.good()) return nullptr;
    // The last argument turns exceptions off, so text that cannot be parsed does not end the test.
    return nlohmann::json::parse(in, nullptr, false);
  }

  testsupport::GameHarness game;
};

TEST_F(SkinsInGameTest, ASaveOfTheGameUnlocksRecordsAndQueuesTheSkinsNotification) {
  CompleteLevel(5, 6);
  gm().SaveGameData();
  // Readable right after the save call, since the unlock check runs inside it and not on a later
  // frame.
  EXPECT_EQ(DefinedSkins::SkinsToAnimateUnlock, std::vector<ID>{ID::BotOfGold});
  ASSERT_TRUE(gm().GameData()->UNLOCKED_SKINS.has_value());
  EXPECT_TRUE(gm().GameData()->UNLOCKED_SKINS->Contains(static_cast<int>(ID::BotOfGold)));

  // The names are looked up first; then the notification waits for the hub.
  ASSERT_TRUE(game.RunUntil([this] { return !notifications().pendingNotifications().empty(); }, 120));
  const NotificationsController::NotificationContent& queued = notifications().pendingNotifications().front();
  EXPECT_EQ(queued.primaryMessage, "New skin unlocked!");
  EXPECT_EQ(queued.secondaryMessage, "Bot of Gold");
  EXPECT_EQ(queued.icon.path, "sprites/ui/skins/BotOfGold.png");
  // The game is not in the hub yet, so the entry must stay queued and no slot on screen may show
  // it.
  for (const auto& slot : notifications().uiNotifications()) EXPECT_FALSE(slot->inUse());

  // The write that followed holds the unlock.
  ASSERT_TRUE(game.RunUntilReal(
      [this] {
        const nlohmann::json doc = SlotDocument();
        return doc.is_object() && doc["UNLOCKED_SKINS"].is_array() && doc["UNLOCKED_SKINS"].size() == 2;
      },
      10.0))
      << "the unlock never reached the slot's document";
  // The document stores unlocked skins by name, while the set in memory holds their numbers.
  EXPECT_EQ(SlotDocument()["UNLOCKED_SKINS"], (nlohmann::json{"Normal", "BotOfGold"}));

  // Called by hand in place of entering the hub; it moves the queued entry into the first slot.
  notifications().HandlePending();
  NotificationUI& shown = *notifications().uiNotifications().front();
  EXPECT_TRUE(shown.inUse());
  EXPECT_EQ(shown.secondaryText->text(), "Bot of Gold");

  // Saving again announces no skin (the achievements of that save have their own toasts).
  gm().SaveGameData();
  // Gives a second lookup of the names time to finish, so a repeated notification would have
  // reached the queue.
  game.Frames(10);
  // Still one entry: saving again neither lists the skin twice nor empties the list.
  EXPECT_EQ(DefinedSkins::SkinsToAnimateUnlock.size(), 1u);
  for (const auto& pending : notifications().pendingNotifications()) {
    EXPECT_NE(pending.primaryMessage, "New skin unlocked!");
  }
}

TEST_F(SkinsInGameTest, TwoSkinsOfOneSaveAreAnnouncedInTheTablesOrder) {
  for (int w = 1; w <= 5; ++w) {
    for (int l = 1; l <= 6; ++l) CompleteLevel(w, l);
  }
  // Clears the deaths on every record, which the deathless skin needs. No bots are added, so the
  // skins that depend on bots stay locked and exactly two are left.
  for (LevelSaveData& record : gm().GameData()->LEVEL_RECORDS) record.DEATHS = 0;
  gm().SaveGameData();
  EXPECT_EQ(DefinedSkins::SkinsToAnimateUnlock, (std::vector<ID>{ID::BotOfGold, ID::Nos4Bot2}));
  ASSERT_TRUE(game.RunUntil([this] { return notifications().pendingNotifications().size() == 2; }, 120));
  EXPECT_EQ(notifications().pendingNotifications()[0].secondaryMessage, "Bot of Gold");
  EXPECT_EQ(notifications().pendingNotifications()[1].secondaryMessage, "Nos4Bot2");
}

TEST_F(SkinsInGameTest, TheHeroWearsTheChosenSkinInTheHubInLevelsAndAfterALoad) {
  Hero& hero = *gm().hero;
  hero.SetSkin(ID::Pixel);
  EXPECT_EQ(gm().GameData()->HUB_DATA.CURRENT_SKIN, static_cast<int>(ID::Pixel));

  ASSERT_TRUE(game.LoadAndSettle(k_Hub));
  ASSERT_TRUE(hero.CurrentSkin());
  EXPECT_EQ(hero.CurrentSkin()->ID, ID::Pixel);
  // Drops checkpoint data kept for this level before it is entered.
  gm().ClearCheckpointData(engine::BuildSettings::BuildIndexByPath(k_Level));
  ASSERT_TRUE(game.LoadAndSettle(k_Level));
  EXPECT_EQ(hero.CurrentSkin()->ID, ID::Pixel);

  // The slot, read back from its document, dresses the hero again.
  gm().SaveManager.Save();
  // Memory is set back to the normal skin after the save, so Pixel can only return from the
  // document.
  hero.SetSkin(ID::Normal);
  gm().GameData()->HUB_DATA.CURRENT_SKIN = static_cast<int>(ID::Normal);
  ASSERT_TRUE(game.RunUntilReal(
      [this] {
        // Loading must wait until the write has reached the disk, or it could read the older
        // document.
        const nlohmann::json doc = SlotDocument();
        return doc.is_object() && doc["HUB_DATA"]["CURRENT_SKIN"] == static_cast<int>(ID::Pixel);
      },
      10.0));
  // The task is kept in a local because the load goes on over several frames and is polled until
  // done.
  engine::Task<void> load = gm().SaveManager.Load(0);
  ASSERT_TRUE(game.RunUntilReal([&load] { return load.IsDone(); }, 10.0));
  EXPECT_EQ(hero.CurrentSkin()->ID, ID::Pixel);
}

}  // namespace
