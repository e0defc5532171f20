/*
 * Runs the complete game headless and drives its pause menu with simulated pad presses and finger
 * taps, then checks what the menu shows, how it freezes the game and what its entries do to the
 * run, the save and the scene. A test settles into a scene, opens the menu, picks an entry by
 * walking the selection down to it, and reads the outcome from the game manager and the screen
 * objects. The steps depend on each other: a press sent before the panel takes input is lost, and
 * a second pause needs some time after the last toggle. Pause events collect in one shared list,
 * which tests clear before the action they measure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/GamepadElement.h"
#include "engine/locale/LocalizedText.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "flow/Managers/LevelManager.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"
#include "ui/AchievementScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/PauseScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/UIManager.h"

namespace {

using engine::GamepadElement;

constexpr const char* k_Hub = "scenes/Hub.json";
constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";
constexpr const char* k_Title = "scenes/Title.json";
constexpr const char* k_LevelComplete = "scenes/Level Complete.json";

// The whole game headless with a new game in slot 0 and a pad in player 0's hands; the pause
// menu is driven with the pad and a finger, as a player drives it.
class PauseScreenTest : public ::testing::Test {
 protected:
  // The subscription comes last, so the list of toggles starts empty after the boot and the new
  // game. The extra frame lets the game see the pad before a test presses anything.
  void SetUp() override {
    ASSERT_TRUE(game.BootToTitle());
    game.Pad();
    game.Frame();
    gm().SaveManager.NewGame(0);
    toggles = engine::Subscription(gm().OnTogglePause,
                                   std::function<void(bool)>([this](bool p) { toggled.push_back(p); }));
  }
  // Members are destroyed in reverse order, so the list the callback writes to would go before the
  // subscription does. Resetting here ends the callback while its list still exists.
  void TearDown() override { toggles.Reset(); }

  GameManager& gm() { return *game.game(); }
  // The screen has to be found while it is inactive too, since tests read it after the menu has
  // closed. The result is dereferenced unchecked, so this needs a scene with the main canvas
  // loaded.
  PauseScreen& pause() { return *game.ui()->mainCanvasObject()->GetComponentInChildren<PauseScreen>(true); }
  OptionsScreen& options() { return *game.ui()->mainCanvasObject()->GetComponentInChildren<OptionsScreen>(true); }
  // Loads a scene and waits until it is ready for input. Stored checkpoint data is dropped before
  // a level loads, so that an earlier run does not shape the new one.
  void SettleIn(const char* path) {
    if (std::string(path) == k_Level) gm().ClearCheckpointData(BasicUtils::GetSceneBuildIndexByPath(path));
    ASSERT_TRUE(game.LoadAndSettle(path)) << path;
    game.RunFor(0.2);  // past the pause toggle's guard time
  }
  // Start pauses; the panel has slid in once the menu takes presses.
  void OpenPause() {
    // Waiting for the canvas group to turn interactable is what lets Choose press an entry right
    // away. Called while the game is already paused, Start would resume it and the next assertion
    // would fail.
    game.TapPad(GamepadElement::Start);
    ASSERT_TRUE(gm().GameIsPaused);
    ASSERT_TRUE(game.RunUntil([this] { return pause().canvasGroup->interactable; }, 60)) << "the panel never arrived";
  }
  engine::GameObject* Selected() { return engine::EventSystem::current()->currentSelectedGameObject(); }
  engine::GameObject* Named(const char* name) { return engine::GameObject::Find(name); }
  // Down the menu to the entry, then the pad's A.
  void Choose(const char* entry) {
    // Steps stop as soon as the entry is selected, so an entry that already has the focus is
    // pressed without moving. The bound of 12 turns an unreachable entry into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 12 && Selected() != Named(entry); ++i) game.TapPad(GamepadElement::DPadDown);
    ASSERT_EQ(Selected(), Named(entry)) << entry << " cannot be reached with the pad";
    game.TapPad(GamepadElement::ButtonSouth);
  }
  // A name that finds nothing counts as not shown, so a false result covers both an absent object
  // and one that is inactive, itself or through a parent.
  bool Shown(const char* name) {
    engine::GameObject* object = Named(name);
    return object && object->activeInHierarchy();
  }
  std::string Title() { return pause().levelNameText->CurrentText(); }
  // A finger's tap on the overlay, clear of the panel and the leaderboard.
  void TapOverlay() {
    engine::RectTransform* rect = pause().backgroundOverlay->GetComponent<engine::RectTransform>();
    const engine::Rect r = rect->rect();
    // The point lies 60 units in from the right edge at half height. With a rect at x -960, y -540
    // and a size of 1920 by 1080, that is local (900, 0), which is then converted to screen
    // coordinates.
    const engine::Vector2 at = engine::UISystem::LocalToScreen(*rect, {r.x + r.width - 60.0f, r.y + r.height / 2});
    constexpr int k_Finger = engine::EventSystem::k_FirstTouchPointerId + 3;
    engine::EventSystem* events = engine::EventSystem::current();
    // Press and release get a frame each, so the event system sees the finger go down and then up
    // as a tap. Removing the pointer afterwards keeps it from lingering into the next one.
    events->InjectPointer(k_Finger, at, true);
    game.Frame();
    events->InjectPointer(k_Finger, at, false);
    game.Frame();
    events->RemovePointer(k_Finger);
    game.Frame();
  }

  testsupport::GameHarness game;
  engine::Subscription toggles;
  // Values sent by the pause event, in order: true for a pause, false for a resume.
  std::vector<bool> toggled;
};

TEST_F(PauseScreenTest, OpensOnlyInTheHubAndInLevelsAndFreezesTheGame) {
  struct Case {
    const char* scene;
    bool opens;
  };
  for (const Case& c : {Case{k_Title, false}, Case{k_LevelComplete, false}, Case{k_Hub, true}, Case{k_Level, true}}) {
    SCOPED_TRACE(c.scene);
    SettleIn(c.scene);
    game.TapPad(GamepadElement::Start);
    EXPECT_EQ(pause().isActiveAndEnabled(), c.opens);
    // In the title and level-complete scenes the check ends here, because there is no open menu to
    // inspect or resume from.
    if (!c.opens) continue;
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The menu moves on real time while the game stands still.
    game.RunFor(0.3);
    // An x of 0 is the panel's resting place; while it slides, the value differs.
    EXPECT_FLOAT_EQ(pause().slidingPanel->anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(pause().backgroundOverlay->alpha, 1.0f);
    EXPECT_TRUE(pause().canvasGroup->interactable);
    EXPECT_EQ(Selected(), Named("ResumeButton"));
    game.TapPad(GamepadElement::ButtonSouth);
    EXPECT_FALSE(gm().GameIsPaused) << "resume";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    game.RunFor(0.3);
    // The screen object outlives the resume by the length of the slide, so this holds only after
    // the wait above.
    EXPECT_FALSE(pause().gameObject().activeSelf()) << "gone once the panel has slid out";
  }
}

TEST_F(PauseScreenTest, InTheHubItOffersSkinsWithABadgeOnlyWhileSkinsWaitForTheirReveal) {
  SettleIn(k_Hub);
  OpenPause();
  EXPECT_EQ(Title(), "Paused");
  EXPECT_TRUE(Shown("SkinsButton"));
  EXPECT_FALSE(Shown("SkinBadge"));
  for (const char* levelOnly : {"LevelButtons", "Bots", "LeaderboardToggle"}) EXPECT_FALSE(Shown(levelOnly)) << levelOnly;
  EXPECT_FALSE(Shown("QuitGameButton"));
  game.TapPad(GamepadElement::ButtonEast);
  EXPECT_FALSE(gm().GameIsPaused) << "cancel resumes";

  // Two skins are put in the queue while the menu is closed, and the next opening has to pick them
  // up: two ids give a badge that reads 2.
  DefinedSkins::SkinsToAnimateUnlock = {DefinedSkins::ID::BotOfGold, DefinedSkins::ID::Nos4Bot2};
  // Start does not toggle again until the guard time since the last toggle has passed.
  game.RunFor(0.2);
  OpenPause();
  EXPECT_TRUE(Shown("SkinBadge"));
  EXPECT_EQ(pause().skinBadgeText->text(), "2");
}

TEST_F(PauseScreenTest, InALevelItShowsTheLevelNameTheBankedBotsAndTheLeaderboardToggle) {
  SettleIn(k_Level);
  ASSERT_TRUE(gm().CHECKPOINT_STATS.has_value());
  gm().CHECKPOINT_STATS->ROBOT_IDS = {1, 4};
  gm().RobotIDs = {1, 4, 6};  // bot 6 freed since the checkpoint is not banked yet
  OpenPause();
  // The title is looked up by world and level number: 01.02 in the scene's name becomes the entry
  // 01-02. Checking the reference as well as the text tells a wrong key from a wrong translation.
  EXPECT_EQ(pause().levelNameText->StringReference().table, "Level-Strings");
  EXPECT_EQ(pause().levelNameText->StringReference().entry, "01-02");
  EXPECT_EQ(Title(), "Conveyor Chaos");
  EXPECT_FALSE(Shown("SkinsButton"));
  for (const char* levelOnly : {"LevelButtons", "Bots", "LeaderboardToggle"}) EXPECT_TRUE(Shown(levelOnly)) << levelOnly;
  ASSERT_EQ(pause().robotIcons.size(), 8u);
  for (int id = 0; id < 8; ++id) {
    SCOPED_TRACE(id);
    const engine::Image& icon = *pause().robotIcons[static_cast<std::size_t>(id)];
    // A robot's id is its index in the icon list. Ids 1 and 4 are in the checkpoint's stats and
    // must be lit, while id 6 is only in the live list and must stay dark.
    const bool banked = id == 1 || id == 4;
    EXPECT_EQ(icon.sprite.path, banked ? pause().botOnIcon.path : pause().botOffIcon.path);
    EXPECT_EQ(icon.color, banked ? Constants::ColorBotDarkGreen : engine::Color::white());
  }

  // The leaderboard panel comes in beside the menu and goes again.
  EXPECT_FLOAT_EQ(pause().leaderboardGroup->alpha, 0.0f);
  Choose("LeaderboardToggle");
  game.RunFor(0.3);
  EXPECT_TRUE(pause().leaderboardToggle->isOn());
  EXPECT_FLOAT_EQ(pause().leaderboardGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(pause().leaderboardRect->anchoredPosition.x, PauseScreen::k_LeaderboardShownX);
  // The toggle still has the focus, so the same button switches it off again without any
  // navigation.
  game.TapPad(GamepadElement::ButtonSouth);
  game.RunFor(0.3);
  EXPECT_FLOAT_EQ(pause().leaderboardGroup->alpha, 0.0f);
  EXPECT_FLOAT_EQ(pause().leaderboardRect->anchoredPosition.x, PauseScreen::k_LeaderboardHiddenX);
}

TEST_F(PauseScreenTest, ATapOnTheOverlayResumesButNotOnceTheMenuIsClosing) {
  SettleIn(k_Hub);
  OpenPause();
  // Drops the true that opening the menu recorded, so the list below holds just what the tap
  // caused.
  toggled.clear();
  TapOverlay();
  EXPECT_FALSE(gm().GameIsPaused);
  // Comparing the whole list also proves that the tap resumed once, not once for each frame it
  // lasted.
  EXPECT_EQ(toggled, std::vector<bool>{false});

  game.RunFor(0.2);
  OpenPause();
  game.TapPad(GamepadElement::Start);  // resumed with the pad; the overlay is still fading
  // If the screen were already gone, the tap would land on nothing and the empty list would prove
  // nothing.
  ASSERT_TRUE(pause().gameObject().activeSelf());
  toggled.clear();
  TapOverlay();
  EXPECT_TRUE(toggled.empty()) << "the fading overlay does nothing";
}

TEST_F(PauseScreenTest, RestartFromCheckpointCountsADeathAndKeepsTheRun) {
  SettleIn(k_Level);
  // A nonzero time marks the run. It may grow before the menu opens, hence the at-least check
  // below; a cleared run would fall under 12.
  gm().LevelTime = 12.0f;
  const int deathsBefore = gm().GameData()->TOTAL_DEATHS;
  OpenPause();
  Choose("RestartCheckpointButton");
  EXPECT_FALSE(gm().GameIsPaused);
  // The restart goes through the hero's death: health drops to zero, and both the run's count and
  // the save's total rise by one.
  EXPECT_EQ(gm().hero->health->currentHealth(), 0);
  EXPECT_EQ(gm().DeathCount, 1);
  EXPECT_EQ(gm().GameData()->TOTAL_DEATHS, deathsBefore + 1);
  EXPECT_GE(gm().LevelTime, 12.0f) << "the run goes on";
}

TEST_F(PauseScreenTest, RestartLevelCountsADeathAndThenClearsTheRun) {
  SettleIn(k_Level);
  gm().LevelTime = 12.0f;
  gm().GrappleCount = 3;
  const int deathsBefore = gm().GameData()->TOTAL_DEATHS;
  OpenPause();
  Choose("RestartLevelButton");
  EXPECT_FALSE(gm().GameIsPaused);
  EXPECT_EQ(gm().hero->health->currentHealth(), 0);
  EXPECT_EQ(gm().GameData()->TOTAL_DEATHS, deathsBefore + 1);
  // The order of the two effects shows here. The save's total keeps the death, while the run's own
  // count is back at 0; clearing the run before counting the death would leave it at 1.
  EXPECT_EQ(gm().DeathCount, 0);
  EXPECT_EQ(gm().GrappleCount, 0);
  EXPECT_FLOAT_EQ(gm().LevelTime, 0.0f);
  EXPECT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Level); }, 600)) << "the level loads again";
}

TEST_F(PauseScreenTest, LeaveLevelSavesAndGoesToTheHub) {
  SettleIn(k_Level);
  gm().GameData()->TOTAL_DEATHS = 41;  // only a save writes it
  OpenPause();
  Choose("ExitLevelButton");
  EXPECT_FALSE(pause().canvasGroup->interactable) << "no second press while the screen fades";
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Hub); }, 600));
  EXPECT_EQ(gm().GameState, GameState::InHub);
  EXPECT_FALSE(gm().GameIsPaused);
  EXPECT_FALSE(pause().isActiveAndEnabled());
  // The file is polled on real time and parsed afresh on each pass, so a missing or incomplete
  // file just means another try. The marker 41 is what proves this save: a file left by an earlier
  // write would not hold it.
  EXPECT_TRUE(game.RunUntilReal([this] {
    std::ifstream in(game.DataFile("savegamerelease0.json"));
    std::stringstream text;
    text << in.rdbuf();
    std::optional<GameSaveData> saved = GameSaveData::FromJson(text.str());
    return saved && saved->TOTAL_DEATHS == 41;
  }, 10.0)) << "the save was written on the way out";
}

TEST_F(PauseScreenTest, QuitToTitleUnloadsTheSaveAndShowsTheTitle) {
  SettleIn(k_Hub);
  OpenPause();
  Choose("QuitToMenuButton");
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Title); }, 900));
  EXPECT_EQ(gm().GameState, GameState::InMenu);
  EXPECT_FALSE(gm().SaveManager.CurrentSave.has_value());
}

TEST_F(PauseScreenTest, OptionsReplaceTheMenuAndGiveItBackWhenClosed) {
  SettleIn(k_Hub);
  OpenPause();
  Choose("OptionsButton");
  EXPECT_TRUE(options().gameObject().activeInHierarchy());
  // The pause screen is switched off as a component while the game stays paused, so another menu
  // can take over without the level running on behind it.
  EXPECT_FALSE(pause().enabled());
  EXPECT_TRUE(gm().GameIsPaused);
  // Opened with the pad, the menu starts on its back button, and the opening press did not press it.
  EXPECT_EQ(Selected(), Named("BackButton"));
  // Cancel closes the options alone. It must not reach the pause menu as well, where the same
  // button resumes the game.
  game.TapPad(GamepadElement::ButtonEast);
  EXPECT_FALSE(options().gameObject().activeInHierarchy());
  EXPECT_TRUE(pause().isActiveAndEnabled()) << "the pause menu opens again";
  EXPECT_TRUE(gm().GameIsPaused);
  EXPECT_TRUE(game.RunUntilReal([this] { return std::filesystem::exists(game.DataFile("settings.json")); }));
}

TEST_F(PauseScreenTest, SkinsAndAchievementsReplaceTheMenu) {
  struct Case {
    const char* entry;
    // A function rather than a pointer, because the table is built before the hub is loaded and
    // the screen has to be looked up in the loaded scene.
    std::function<engine::Component*()> screen;
  };
  const Case cases[] = {
      {"SkinsButton", [this] { return game.ui()->mainCanvasObject()->GetComponentInChildren<SkinsScreen>(true); }},
      {"AchievementsButton",
       [this] { return game.ui()->mainCanvasObject()->GetComponentInChildren<AchievementScreen>(true); }},
  };
  SettleIn(k_Hub);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    OpenPause();
    Choose(c.entry);
    ASSERT_NE(c.screen(), nullptr);
    EXPECT_TRUE(c.screen()->gameObject().activeInHierarchy());
    EXPECT_FALSE(pause().enabled());
    EXPECT_TRUE(gm().GameIsPaused);
    // Resumes through the manager, not through a button, so closing the open screen has to follow
    // from the pause state itself.
    gm().TogglePause(false);
    EXPECT_FALSE(c.screen()->gameObject().activeInHierarchy()) << "resuming closes every menu";
    game.RunFor(0.2);
  }
}

}  // namespace

namespace {

// Once the exit is the current checkpoint the run is final; neither restart may throw it away.
TEST_F(PauseScreenTest, RestartsAreIgnoredOnceTheExitIsReached) {
  SettleIn(k_Level);
  ASSERT_TRUE(gm().LevelManager);
  // The exit is the last checkpoint, so with five checkpoints its index is 4. The assertion below
  // rules out an empty list, which would give -1.
  const int checkpoints = static_cast<int>(gm().LevelManager->Checkpoints.size());
  ASSERT_GT(checkpoints, 0);
  for (const char* entry : {"RestartCheckpointButton", "RestartLevelButton"}) {
    SCOPED_TRACE(entry);
    // Index and time are set anew for each entry, so the second pass does not lean on what the
    // first one left.
    gm().CHECKPOINT_INDEX = checkpoints - 1;
    gm().LevelTime = 30.0f;
    OpenPause();
    Choose(entry);
    EXPECT_GT(gm().hero->health->currentHealth(), 0);
    // An exact match, unlike the at-least check for a normal checkpoint restart: frames have
    // passed since the time was set, and neither a reset nor a running clock may show.
    EXPECT_FLOAT_EQ(gm().LevelTime, 30.0f);
    EXPECT_EQ(gm().CHECKPOINT_INDEX, checkpoints - 1);
    // An ignored entry need not close the menu, so it is closed here; the wait then lets the next
    // pass open it again.
    gm().TogglePause(false);
    game.RunFor(0.3);
  }
}

}  // namespace
