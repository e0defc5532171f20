/*
 * Boots the game, starts a save slot with two achievements earned, loads the hub and pauses, then
 * checks the achievements screen through real pad taps and clicks. The tests call Open, send input
 * through the harness, let frames pass and read the result from the screen's rows, its counter and
 * the event system's selection. Unlocks are written to the save's data while the screen is closed,
 * and the tests expect them to show the next time it opens.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/GamepadElement.h"
#include "engine/locale/LocalizedText.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "flow/Achievement.h"
#include "flow/DefinedAchievements.h"
#include "tests/support/GameHarness.h"
#include "ui/AchievementListItem.h"
#include "ui/AchievementScreen.h"
#include "ui/PauseScreen.h"
#include "ui/UIManager.h"

namespace {

using ID = DefinedAchievements::ID;
using Pad = engine::GamepadElement;

// The achievements screen of the running game, a slot loaded, driven with a pad and a mouse
// that stands in for a finger, as a player drives it.
class AchievementScreenInGame : public ::testing::Test {
 protected:
  // Options is static because it runs while the harness is still being built, before the fixture
  // has any members to use.
  AchievementScreenInGame() : game(Options()) {}

  static testsupport::GameHarness::Options Options() {
    testsupport::GameHarness::Options options;
    options.mobile = false;
    options.mouseAsTouch = true;
    return options;
  }

  // The slot is started before Earn writes into the game data, and the scene is loaded after that.
  // The screen is still closed when it is looked up, hence the true that includes inactive
  // objects. A failed ASSERT here makes GoogleTest skip the test body, so the tests can use the
  // screen pointer without checking it.
  void SetUp() override {
    ASSERT_TRUE(game.BootToTitle());
    game.Pad();
    game.game()->SaveManager.NewGame(2);
    Earn(ID::SAVED_FIRST_BOT);
    Earn(ID::DEATHS_FAN);
    ASSERT_TRUE(game.LoadAndSettle(game.game()->Hub().scenePath));
    screen = game.ui()->mainCanvasObject()->GetComponentInChildren<AchievementScreen>(true);
    ASSERT_NE(screen, nullptr);
    game.game()->TogglePause(true);
    game.Frames(5);
  }

  // Adds to the save's own list and tells the screen nothing, so call it before Open.
  void Earn(ID id) { game.game()->GameData()->UNLOCKED_ACHIEVEMENTS.Add(static_cast<int>(id)); }
  // As the pause screen's entry does: the pause screen makes way for it.
  void Open() {
    game.ui()->TogglePauseMenu(false);
    game.ui()->ToggleAchievementMenu(true);
    game.Frames(10);
  }
  // Also false when a parent is switched off, not just the screen itself.
  bool IsOpen() const { return screen->gameObject().activeInHierarchy(); }
  // A missing label gives an empty string, so the comparison fails with a message and nothing null
  // is dereferenced.
  std::string Counter() const {
    const engine::Text* text = screen->totalAchievementsText ? screen->totalAchievementsText->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
  }
  AchievementListItem* Row(std::size_t i) const { return screen->allAchievementListItems().at(i).get(); }
  // Looks a row up by its achievement, whatever its place in the list. Null when no row has it.
  AchievementListItem* RowOf(ID id) const {
    for (const auto& row : screen->allAchievementListItems()) {
      if (row && row->achievement()->achievementID == id) return row.get();
    }
    return nullptr;
  }
  // Asks for the check mark's own flag, so the answer is the same with the screen open or closed.
  static bool CheckShown(const AchievementListItem* row) {
    return row->completedCheck && row->completedCheck->gameObject().activeSelf();
  }
  engine::GameObject* Selected() { return engine::EventSystem::current()->currentSelectedGameObject(); }
  engine::GameObject* Back() { return &screen->backButton->gameObject(); }

  // Goes through the pointer at the target's centre, so something lying over the button would make
  // the test fail.
  void Click(engine::GameObject& target) { game.ClickAt(testsupport::GameHarness::CentreOf(target)); }

  testsupport::GameHarness game;
  AchievementScreen* screen = nullptr;
};

TEST_F(AchievementScreenInGame, ListsEveryAchievementInTableOrderAndCountsTheSavesUnlocks) {
  Open();
  ASSERT_TRUE(IsOpen());
  EXPECT_EQ(Counter(), "Achievements 2 / 44");
  ASSERT_EQ(screen->allAchievementListItems().size(), 44u);
  for (std::size_t i = 0; i < 44; ++i) {
    const AchievementListItem* row = Row(i);
    const Achievement& expected = DefinedAchievements::list[i];
    // Compares addresses: the row must refer to the table's own entry, not to a copy of it.
    ASSERT_EQ(row->achievement(), &expected) << i;
    const bool earned = expected.achievementID == ID::SAVED_FIRST_BOT || expected.achievementID == ID::DEATHS_FAN;
    EXPECT_EQ(row->isUnlocked(), earned) << i;
    EXPECT_EQ(CheckShown(row), earned) << i;
    const std::string icon(DefinedAchievements::NameOf(expected.iconAddress));
    // The key is the icon's name, with _UN added while locked: hook_1 gives
    // AchievementIcons[hook_1_UN] before the unlock and AchievementIcons[hook_1] after it.
    EXPECT_EQ(row->iconKey(), "AchievementIcons[" + icon + (earned ? "]" : "_UN]")) << i;
    EXPECT_FALSE(row->iconHolder->sprite.empty()) << "the icon arrived for row " << i;
  }
  const engine::Text* title = RowOf(ID::DEATHS_FAN)->titleLocalized->GetComponent<engine::Text>();
  EXPECT_EQ(title->text(), "Blown Away");
  EXPECT_EQ(Selected(), Back()) << "the screen opens on its back button";
  // The button grows over time, so its scale is read after half a second and compared with a bound
  // instead of an exact size.
  game.RunFor(0.5);
  EXPECT_GT(Back()->transform().localScale().x, 1.05f) << "and shows it selected";
}

TEST_F(AchievementScreenInGame, ThePadWalksTheListAndGoesRoundThroughTheBackButton) {
  Open();
  game.TapPad(Pad::DPadDown);
  EXPECT_EQ(Selected(), &Row(0)->gameObject()) << "down from back: the first row";
  game.TapPad(Pad::DPadDown);
  EXPECT_EQ(Selected(), &Row(1)->gameObject());
  // The first tap goes from row 1 to row 0, the second must change nothing. The way round through
  // the back button is open downwards from the last row but not upwards from the first.
  game.TapPad(Pad::DPadUp);
  game.TapPad(Pad::DPadUp);
  EXPECT_EQ(Selected(), &Row(0)->gameObject()) << "nothing above the first row";
  game.TapPad(Pad::ButtonEast);
  EXPECT_FALSE(IsOpen());

  Open();
  game.TapPad(Pad::DPadUp);
  EXPECT_EQ(Selected(), &Row(43)->gameObject()) << "up from back: the last row";
  game.RunFor(0.6);
  // The position is 1 at the top of the list and 0 at the bottom.
  EXPECT_LT(screen->scrollRect->verticalNormalizedPosition(), 0.05f) << "the list scrolled down to it";
  game.TapPad(Pad::DPadUp);
  EXPECT_EQ(Selected(), &Row(42)->gameObject());
  // The selection is on row 42, so one tap reaches row 43 and the next leaves the list.
  game.TapPad(Pad::DPadDown);
  game.TapPad(Pad::DPadDown);
  EXPECT_EQ(Selected(), Back()) << "down from the last row: back";
}

TEST_F(AchievementScreenInGame, CancelFromARowGoesBackToThePauseScreen) {
  Open();
  game.TapPad(Pad::DPadDown);
  ASSERT_EQ(Selected(), &Row(0)->gameObject());
  game.TapPad(Pad::ButtonEast);
  EXPECT_FALSE(IsOpen());
  auto* pause = game.ui()->mainCanvasObject()->GetComponentInChildren<PauseScreen>(true);
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->isActiveAndEnabled()) << "the pause screen is open again";
}

// The back button is already selected when the screen opens, so this click must count as a press
// and not merely move the selection.
TEST_F(AchievementScreenInGame, TheBackButtonWorksOnTheFirstClick) {
  Open();
  Click(*Back());
  EXPECT_FALSE(IsOpen());
}

TEST_F(AchievementScreenInGame, ReopeningAfterAnUnlockShowsItInItsRowAndTheCounter) {
  Open();
  game.ui()->ToggleAchievementMenu(false);
  // The pointer is kept across the close and the reopening, so the rows must be refreshed in place
  // and not built anew.
  AchievementListItem* row = RowOf(ID::COMPLETED_FIRST_LEVEL);
  EXPECT_EQ(row->iconKey(), "AchievementIcons[hook_1_UN]");
  Earn(ID::COMPLETED_FIRST_LEVEL);
  Open();
  EXPECT_EQ(Counter(), "Achievements 3 / 44");
  EXPECT_TRUE(row->isUnlocked());
  EXPECT_TRUE(CheckShown(row));
  EXPECT_EQ(row->iconKey(), "AchievementIcons[hook_1]");
  EXPECT_EQ(screen->scrollRect->verticalNormalizedPosition(), 1.0f) << "back at the top";
}

}  // namespace
