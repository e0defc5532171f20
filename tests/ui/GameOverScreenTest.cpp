// The real results scene in the whole game, headless: what it shows and stores for a finished run,
// and its two buttons taken by a finger and by the pad through the event system.
#include "ui/GameOverScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/Joystick.h"
#include "engine/locale/LocalizedText.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "level/CollectableRobot.h"
#include "services/LeaderboardSystem/ILeaderboard.h"
#include "tests/support/CutSceneSkip.h"
#include "tests/ui/Results/FakeLeaderboards.h"
#include "tests/ui/Results/ResultsTestSupport.h"
#include "ui/Results/LeaderBoardEntryUI.h"
#include "ui/Results/LeaderboardUI.h"

namespace {

// Each test writes a stored record and a finished run into the game's data, loads the results
// scene and checks what the screen made of the two. The scene does its work while it loads: it
// compares run and record, merges them, clears the run and posts the time, so both must be in
// place beforehand. Later steps press buttons and wait for the scene that follows. The last level
// takes a longer way, through the outro to the credits, or to the hub when its scene can't be
// found.
constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";
constexpr const char* k_Hub = "scenes/Hub.json";
constexpr const char* k_Credits = "scenes/Credits.json";
constexpr const char* k_Outro = "scenes/Outro Cinematic.json";

// Serves both as a stored record and as a run. As a record, -1 in time, deaths and grapples stands
// for no result yet, so a first run is marked as better although -1 is the lower number.
struct Values {
  float time;
  int deaths;
  int grapples;
  std::vector<int> bots;
};

class GameOverScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToTitle());
    // The pad is the controller in use from the title on, as for a player who started with it
    // (a change of controller drops the selection).
    game.TapPad(engine::GamepadElement::Start);
    levelIndex = engine::BuildSettings::BuildIndexByPath(k_Level);
    // A negative index means the level is not in the build's scene list, and the records and
    // checkpoint calls below are all keyed by this index.
    ASSERT_GE(levelIndex, 0);
    gm().SaveManager.NewGame(0);
    ASSERT_TRUE(gm().GameData());
  }

  GameManager& gm() { return *game.game(); }
  // Looks the record up anew at each call and creates it when the save has none, so tests can
  // write to it before the level was ever finished.
  LevelSaveData& Record() { return GameDataExtensionMethods::GetOrCreateLevelRecord(*gm().GameData(), levelIndex); }
  // Call this before FinishRun: the results scene merges the run into the record while loading,
  // and values stored later would overwrite the merged ones.
  void StoreRecord(const Values& stored) {
    LevelSaveData& record = Record();
    record.TIME = stored.time;
    record.DEATHS = stored.deaths;
    record.GRAPPLES = stored.grapples;
    record.ROBOT_IDS = stored.bots;
  }
  // A run of the level as it stands at the exit, then the results scene, settled.
  void FinishRun(const Values& run) {
    // Clearing comes first, so that nothing of an earlier run stays in the checkpoint stats; done
    // after the assignments it would wipe the run before the scene could read it.
    gm().ClearCheckpointData(levelIndex);
    gm().CHECKPOINT_STATS->TIME = run.time;
    gm().CHECKPOINT_STATS->DEATHS = run.deaths;
    gm().CHECKPOINT_STATS->GRAPPLES = run.grapples;
    gm().CHECKPOINT_STATS->ROBOT_IDS = run.bots;
    ASSERT_TRUE(game.LoadAndSettle(resultstest::k_ResultsScene));
    screen = engine::World::FindObjectOfType<GameOverScreen>();
    ASSERT_NE(screen, nullptr);
  }
  // An unset reference counts as not marked, so an EXPECT_FALSE on a mark also passes when the
  // scene has no such object.
  bool Marked(const engine::Ref<engine::GameObject>& mark) { return mark && mark->activeSelf(); }
  engine::RectTransform& ButtonRect(const char* name) {
    engine::RectTransform* found = nullptr;
    // Searches by object name among all selectables. The name should be unique, since with two
    // matches the later one found wins.
    for (engine::Selectable* s : engine::World::FindObjectsOfType<engine::Selectable>()) {
      if (s->gameObject().name == name) found = s->GetComponent<engine::RectTransform>();
    }
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  std::vector<CollectableRobot*> BotFigures() { return engine::World::FindObjectsOfType<CollectableRobot>(); }

  testsupport::GameHarness game;
  int levelIndex = -1;
  GameOverScreen* screen = nullptr;
};

TEST_F(GameOverScreenTest, AFirstCompletionMarksEveryValueMergesTheRunAndPostsItsTime) {
  // The run shares bot 2 with the record and adds bot 5, so the merge must drop one duplicate: {0,
  // 1, 2, 3} and {2, 5} give {0, 1, 2, 3, 5}, which is five of eight.
  StoreRecord({-1.0f, -1, -1, {0, 1, 2, 3}});
  FinishRun({75.5f, 2, 14, {2, 5}});

  // 75.5 s is one minute and 15.5 s, shown with three decimals.
  EXPECT_EQ(screen->timeText->text(), "01:15.500");
  EXPECT_EQ(screen->grappleCountText->text(), "14");
  EXPECT_EQ(screen->deathsText->text(), "2");
  EXPECT_TRUE(Marked(screen->timeRecordText));
  EXPECT_TRUE(Marked(screen->grappleRecordText));
  EXPECT_TRUE(Marked(screen->deathsRecordText));
  EXPECT_EQ(screen->robotsSavedText->text(), "5 / 8") << "the record's bots and the run's together";
  EXPECT_EQ(screen->levelTitle->StringReference().table, "Level-Strings");
  EXPECT_EQ(screen->levelTitle->StringReference().entry, "01-02");
  EXPECT_FALSE(screen->isLastLevel);

  // Merged and the run cleared before anything can be pressed.
  const LevelSaveData& record = Record();
  EXPECT_FLOAT_EQ(record.TIME, 75.5f);
  EXPECT_EQ(record.DEATHS, 2);
  EXPECT_EQ(record.GRAPPLES, 14);
  EXPECT_EQ(record.ROBOT_IDS, (std::vector<int>{0, 1, 2, 3, 5}));
  EXPECT_EQ(record.COMPLETED_COUNT, 1);
  EXPECT_EQ(gm().LAST_COMPLETE_LEVEL_ID, levelIndex);
  // Only bots that the record lacked are listed for unlocking: 2 was already there, so 5 alone
  // remains.
  EXPECT_EQ(gm().BOTS_TO_UNLOCK, std::vector<int>{5});
  ASSERT_TRUE(gm().CHECKPOINT_STATS);
  EXPECT_EQ(gm().CHECKPOINT_STATS->TIME, 0.0f) << "the run state is fresh for a replay";

  // The time went to the device's board for the level, which the panel shows.
  Velmora::ILeaderboard* board = gm().leaderboardSystem->GetLeaderboard("01", "02");
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->topScores().size(), 1u);
  // The board keeps whole milliseconds: 75.5 s x 1000 = 75500. The panel turns them back into the
  // same text as the screen's own time.
  EXPECT_EQ(board->topScores()[0].Score, 75500u);
  LeaderboardUI& panel = *screen->leaderboardUI;
  EXPECT_TRUE(panel.leaderboardOnlineGroup->gameObject().activeSelf());
  EXPECT_EQ(panel.leaderboardEntries[0]->usernameText->text(), "1. Player");
  EXPECT_EQ(panel.leaderboardEntries[0]->scoreText->text(), "01:15.500");

  // One figure per bot of the merged list, spaced behind the hero figure by their index.
  std::vector<float> offsets;
  for (CollectableRobot* bot : BotFigures()) {
    EXPECT_EQ(bot->transform().parent(), &screen->heroRenderer->transform());
    EXPECT_TRUE(bot->wasUnpacked);
    offsets.push_back(bot->transform().localPosition().x);
  }
  // Sorted because the order in which figures are found is not part of the check. Bot b stands at
  // -(b + 1) x 4.5, so bot 0 is at -4.5 and bot 5 at -27. The place of the absent bot 4, -22.5,
  // stays empty: the spacing follows the bot's index, not its position in the list.
  std::sort(offsets.begin(), offsets.end());
  const std::vector<float> expected = {-27.0f, -18.0f, -13.5f, -9.0f, -4.5f};
  ASSERT_EQ(offsets.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(offsets[i], expected[i], 1e-3f);
}

TEST_F(GameOverScreenTest, TheRowsRevealOneAfterAnotherAndTheHeroWalksInFromTheLeft) {
  StoreRecord({-1.0f, -1, -1, {}});
  FinishRun({40.0f, 0, 3, {1}});
  const float startX = screen->heroRenderer->transform().position().x;
  for (const auto& row : screen->objectsToAnimate) EXPECT_LT(row->alpha, 1.0f);
  // After the 1 s delay about 2 s of walking are left, some 32 units at 16 a second. The check
  // below asks for more than 16, which leaves room for the time already spent on loading and
  // settling.
  game.RunFor(3.0);
  EXPECT_FLOAT_EQ(screen->titleMesh->settings().color.a, 1.0f);
  for (const auto& row : screen->objectsToAnimate) EXPECT_FLOAT_EQ(row->alpha, 1.0f);
  EXPECT_GT(screen->heroRenderer->transform().position().x, startX + 16.0f) << "16 units a second after 1 s";
}

// The stored record against the run: only a strictly lower value is marked, each on its own.
TEST_F(GameOverScreenTest, MarksCompareWithTheRecordAsItWasBeforeTheMerge) {
  // One case for each outcome: time 60 against 60, deaths 3 against 2, grapples 9 against 10. The
  // merge keeps the lower value field by field, so the record ends with 60, 2 and 9, a mix of both
  // runs.
  StoreRecord({60.0f, 2, 10, {}});
  FinishRun({60.0f, 3, 9, {}});
  EXPECT_FALSE(Marked(screen->timeRecordText)) << "equal";
  EXPECT_FALSE(Marked(screen->deathsRecordText)) << "worse";
  EXPECT_TRUE(Marked(screen->grappleRecordText)) << "better";
  const LevelSaveData& record = Record();
  EXPECT_FLOAT_EQ(record.TIME, 60.0f);
  EXPECT_EQ(record.DEATHS, 2);
  EXPECT_EQ(record.GRAPPLES, 9);
  EXPECT_EQ(screen->robotsSavedText->text(), "0 / 8");
  EXPECT_TRUE(BotFigures().empty());
}

TEST_F(GameOverScreenTest, ATapOnContinueGoesToTheHub) {
  StoreRecord({-1.0f, -1, -1, {}});
  FinishRun({50.0f, 1, 5, {}});
  game.RunFor(0.5);
  resultstest::Tap(game, ButtonRect("ContinueButton"));
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Hub); }, 600)) << "never reached the hub";
  EXPECT_EQ(gm().GameState, GameState::InHub);
}

TEST_F(GameOverScreenTest, SubmitTakesTheFirstButtonAndMovingRightThenSubmitReplaysTheLevelAfresh) {
  StoreRecord({-1.0f, -1, -1, {}});
  FinishRun({50.0f, 1, 5, {}});
  engine::EventSystem* events = engine::EventSystem::current();
  ASSERT_NE(events, nullptr);
  ASSERT_NE(events->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(events->currentSelectedGameObject()->name, "ContinueButton") << "the first button is selected";

  game.TapPad(engine::GamepadElement::DPadRight);
  ASSERT_NE(events->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(events->currentSelectedGameObject()->name, "ReplayButton");
  game.TapPad(engine::GamepadElement::ButtonSouth);
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Level); }, 600)) << "the level never came back";
  EXPECT_EQ(gm().GameState, GameState::InLevel);
  // The finished run had one death. A replay must start from no checkpoint, index -1, and count
  // deaths from 0 again.
  EXPECT_EQ(gm().CHECKPOINT_INDEX, -1);
  EXPECT_EQ(gm().DeathCount, 0);
}

TEST_F(GameOverScreenTest, APadFirstPressedHereContinuesOnThatVeryPress) {
  StoreRecord({-1.0f, -1, -1, {}});
  FinishRun({50.0f, 1, 5, {}});
  // A pad not used before: its first press changes the controller in use, which drops the
  // selection; the first button takes it back and the press goes to it.
  engine::Joystick& other = game.input().AddVirtualJoystick("Second Pad");
  // Press and release go into separate frames, so the game sees the button down for one whole
  // frame; set and cleared before the same frame, the press could not be noticed.
  other.SetButton(engine::GamepadElement::ButtonSouth, true);
  game.Frame();
  other.SetButton(engine::GamepadElement::ButtonSouth, false);
  game.Frame();
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Hub); }, 600)) << "the press was lost";
}

TEST_F(GameOverScreenTest, WhenTheSignInButtonGoesTheSelectionFallsBackToContinue) {
  StoreRecord({-1.0f, -1, -1, {}});
  FinishRun({50.0f, 1, 5, {}});
  resultstest::FakeLeaderboardSystem service;
  service.connected = false;
  LeaderboardUI& panel = *screen->leaderboardUI;
  // Puts the fake in place of the panel's own service. The panel reads it through this function,
  // so the changes made to the fake further down take effect at the next UpdateEntries.
  panel.serviceSource = [&service] { return &service; };
  panel.UpdateEntries();
  game.RunFor(0.6);
  ASSERT_TRUE(panel.leaderboardAccountDisconnectedGroup->gameObject().activeSelf());
  engine::EventSystem* events = engine::EventSystem::current();
  // The sign-in button is selected by hand, so that the refresh below removes the very object that
  // holds the selection. Without a fallback the pad would have nothing to submit to.
  events->SetSelectedGameObject(&panel.connectAccountButton->gameObject());

  // Signed in elsewhere: the next refresh leaves the sign-in state, and its button with it.
  service.connected = true;
  service.board.initialized = true;
  panel.UpdateEntries();
  // Connected and initialised, but with no scores on the fake board, the panel shows its empty
  // state.
  EXPECT_TRUE(panel.noEntriesGroup->gameObject().activeSelf());
  ASSERT_NE(events->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(events->currentSelectedGameObject()->name, "ContinueButton");
}

TEST_F(GameOverScreenTest, TheLastLevelCompletesTheGameAndContinuesThroughTheOutroToTheCredits) {
  // The build has no world 5 level 6 yet: the record names it, which is what the screen reads.
  LevelSaveData& record = Record();
  // Set before FinishRun, since the screen decides about the last level while it loads. The build
  // index still belongs to the ordinary level; only the numbers in its record change.
  record.WORLD = 5;
  record.LEVEL = 6;
  FinishRun({300.0f, 9, 99, {}});
  EXPECT_TRUE(screen->isLastLevel);
  EXPECT_TRUE(gm().GameData()->GAME_COMPLETED);
  // The field holds the outro's path, not that of the credits: Continue goes to the outro, and the
  // credits follow once that has ended or been skipped.
  EXPECT_EQ(screen->CreditsScene.scenePath, k_Outro);

  nlohmann::json stored;
  EXPECT_TRUE(game.RunUntilReal([&] {
    std::ifstream in(game.DataFile("savegamerelease0.json"));
    // Parsing without exceptions turns an absent or half-written file into a discarded value, so
    // the wait simply tries again. is_object has to be tested first, because value() throws on
    // anything that is not an object.
    stored = nlohmann::json::parse(in, nullptr, false);
    return stored.is_object() && stored.value("GAME_COMPLETED", false);
  }, 10.0)) << "the completed game was not written";

  game.TapPad(engine::GamepadElement::ButtonSouth);
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Outro); }, 600)) << "never reached the outro";
  ASSERT_TRUE(testsupport::SkipCutScene(game)) << "the outro could not be skipped";
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Credits); }, 600)) << "never reached the credits";
}

TEST_F(GameOverScreenTest, TheLastLevelWithACreditsSceneOutsideTheBuildContinuesToTheHub) {
  LevelSaveData& record = Record();
  record.WORLD = 5;
  record.LEVEL = 6;
  FinishRun({300.0f, 9, 99, {}});
  // Changed after the scene has loaded but before the press, which works because the path is read
  // only when Continue is taken.
  screen->CreditsScene.scenePath = "scenes/No Such Credits.json";
  // The capture has to exist before the tap, as the warning is expected by the time the tap
  // returns, ahead of the change to the hub.
  engine::LogCapture log;
  game.TapPad(engine::GamepadElement::ButtonSouth);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "credits scene"));
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Hub); }, 600)) << "never reached the hub";
}

}  // namespace
