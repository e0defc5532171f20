/*
 * Checks the in-level HUD at two depths: the timer, template and icon rules on a HUD under the UI
 * manager alone, and the robot panel's timing inside a whole game booted headless. The light tests
 * set a level time or a setting, run a frame where one is needed and read the texts back. The
 * level tests bank bots before the level loads, then follow the panel's height: 0 is fully shown,
 * the HUD's off-screen position is hidden. The wait and the timer run on game time, so a pause
 * must freeze both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Model/SettingsData.h"
#include "foundation/Util/Constants.h"
#include "level/Props/SavePoint.h"
#include "tests/support/GameHarness.h"
#include "tests/ui/UIManagerFixture.h"
#include "ui/HUDController.h"

namespace {

using Platform = engine::Application::Platform;

constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";
constexpr const char* k_BotOn = "sprites/ui/hud/bot_on.png";
constexpr const char* k_BotOff = "sprites/ui/hud/bot_off.png";

struct TimerCase {
  const char* name;
  float time;
  const char* minutes;
  const char* seconds;
  const char* tenths;
};

void PrintTo(const TimerCase& c, std::ostream* out) { *out << c.name; }

// The HUD made by the UI manager from its shipped template, shown, over a bare game manager.
class HUDTest : public UIManagerFixture {
 protected:
  void SetUp() override {
    UIManagerFixture::SetUp();
    Boot(Platform::Mobile);
    hud = manager_->Hud.get();
    ASSERT_NE(hud, nullptr);
    manager_->ShowHUD(true);
  }
  std::string Text(const engine::Ref<engine::Text>& text) { return text ? text->text() : "<none>"; }

  HUDController* hud = nullptr;
};

class HUDTimerTest : public HUDTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(HUDTimerTest, ShowsMinutesSecondsAndTenthsOfTheLevelTime) {
  const TimerCase& c = GetParam();
  // The timer is switched on first because a hidden one keeps its old texts. The frame after the
  // new level time lets the HUD read it.
  hud->ShowTimer(true);
  game_->LevelTime = c.time;
  Run(1.0 / 60.0);
  EXPECT_EQ(Text(hud->timerMinText), c.minutes);
  EXPECT_EQ(Text(hud->timerSecText), c.seconds);
  EXPECT_EQ(Text(hud->timerMillText), c.tenths);
}

INSTANTIATE_TEST_SUITE_P(
    LevelTimes, HUDTimerTest,
    ::testing::Values(TimerCase{"Zero", 0.0f, "00", "00", "0"},
                      TimerCase{"UnderATenth", 0.09f, "00", "00", "0"},
                      TimerCase{"TwelveMinutesThirtyFourSeconds", 754.36f, "12", "34", "3"},
                      TimerCase{"JustUnderAMinute", 59.99f, "00", "59", "9"},
                      TimerCase{"OneHourShowsSixtyMinutes", 3600.0f, "60", "00", "0"},
                      TimerCase{"MinutesAreNotLimitedToTwoDigits", 6000.0f, "100", "00", "0"},
                      TimerCase{"OneMinuteOneSecondAndAHalf", 61.5f, "01", "01", "5"},
                      TimerCase{"NegativeShowsZero", -3.0f, "00", "00", "0"}),
    [](const ::testing::TestParamInfo<TimerCase>& timerCase) { return std::string(timerCase.param.name); });

using HUDSettingsTest = HUDTest;

TEST_F(HUDSettingsTest, TheSettingsDecideWhetherTheTimerShows) {
  ASSERT_NE(hud->timer.get(), nullptr);
  SettingsData settings;
  settings.ShowTimer = true;
  GameDataExtensionMethods::ApplyToApp(settings);
  EXPECT_TRUE(hud->timer->gameObject().activeSelf());

  game_->LevelTime = 75.25f;
  Run(1.0 / 60.0);
  EXPECT_EQ(Text(hud->timerSecText), "15");

  settings.ShowTimer = false;
  GameDataExtensionMethods::ApplyToApp(settings);
  EXPECT_FALSE(hud->timer->gameObject().activeSelf());
  // 130 s is 2 minutes 10, so an update would have written "02"; the "01" left from 75.25 s shows
  // that hiding also stops the updates.
  game_->LevelTime = 130.0f;
  Run(1.0 / 60.0);
  EXPECT_EQ(Text(hud->timerMinText), "01") << "a hidden timer is not updated";
}

TEST_F(HUDSettingsTest, TheTemplateHoldsEightIconsAndHidesThePanelAboveTheScreen) {
  ASSERT_EQ(hud->robotIcons().size(), 8u);
  for (const auto& icon : hud->robotIcons()) EXPECT_NE(icon.get(), nullptr);
  ASSERT_NE(hud->collectRobotsRect.get(), nullptr);
  // The hidden place follows the panel's height, so a resized template moves it: a height of 200
  // would park the panel at 300.
  EXPECT_FLOAT_EQ(hud->collectableOffscreenPos(), hud->collectRobotsRect->sizeDelta.y + 100.0f);
  EXPECT_FLOAT_EQ(hud->animationContainer->anchoredPosition.y, hud->collectableOffscreenPos());
}

TEST_F(HUDSettingsTest, ABotIdWithoutAnIconIsLoggedAndTheOthersStillShow) {
  engine::LogCapture log;
  // Eight icons take ids 0 to 7, so -1 and 9 fall off either end. Bot 3 stands between them and
  // must still light, within the call, as no frame is run.
  hud->SetCollectedRobots({-1, 3, 9}, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bot id -1 has no icon"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bot id 9 has no icon"));
  EXPECT_EQ(hud->robotIcons()[3]->color, Constants::ColorBotGreen);
  EXPECT_EQ(hud->robotIcons()[0]->color, engine::Color::white());
}

// The game booted headless with a new game, then a level entered as its door does it, with two
// bots already banked in the level's record.
class HUDInLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([this] { return game.game() && game.game()->hero; }, 1200))
        << "the game never started";
    // The new game supplies the data that the level record is written into. The record and the
    // cleared checkpoint have to be in place before the load, since the HUD lights the banked bots
    // as the level starts.
    gm().SaveManager.NewGame(1);
    const int levelIndex = engine::BuildSettings::BuildIndexByPath(k_Level);
    ASSERT_GE(levelIndex, 0);
    GameDataExtensionMethods::GetOrCreateLevelRecord(*gm().GameData(), levelIndex).ROBOT_IDS = {1, 4};
    gm().ClearCheckpointData(levelIndex);
    ASSERT_TRUE(game.LoadAndSettle(k_Level));
    hud = game.ui()->Hud.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->robotIcons().size(), 8u);
  }

  GameManager& gm() { return *game.game(); }
  float PanelY() { return hud->animationContainer->anchoredPosition.y; }
  float GameTime() { return engine::Time::time(); }
  engine::Image& Icon(int id) { return *hud->robotIcons()[static_cast<std::size_t>(id)]; }
  // Sprite and colour must both match. A newly freed bot first shows the lit sprite in white,
  // which counts as neither lit nor off.
  bool Lit(int id) { return Icon(id).sprite.path == k_BotOn && Icon(id).color == Constants::ColorBotGreen; }
  bool Off(int id) { return Icon(id).sprite.path == k_BotOff && Icon(id).color == engine::Color::white(); }
  // Game seconds from now until the panel leaves its fully shown place.
  double ShownFor() {
    // Call this with the panel fully shown, or the condition holds straight away and the result is
    // near zero. A result of -1 means the panel stayed put until the limit, and it fails the
    // callers' checks.
    const double from = GameTime();
    if (!game.RunUntil([this] { return PanelY() != 0.0f; }, 1200)) return -1.0;
    return GameTime() - from;
  }
  bool UntilShown() {
    return game.RunUntil([this] { return PanelY() == 0.0f; }, 120);
  }
  void TouchCheckpoint(int index) {
    SavePoint* tube = gm().LevelManager->Checkpoints[static_cast<std::size_t>(index)].savePoint.get();
    ASSERT_NE(tube, nullptr);
    tube->SetCheckpoint();
  }

  testsupport::GameHarness game;
  HUDController* hud = nullptr;
};

TEST_F(HUDInLevelTest, ALevelStartLightsTheBankedBotsSlidesInAndOutAfterFourSeconds) {
  EXPECT_TRUE(hud->gameObject().activeSelf());
  EXPECT_FALSE(hud->timer->gameObject().activeSelf()) << "the timer is off in new settings";
  for (int id = 0; id < 8; ++id) {
    if (id == 1 || id == 4) {
      EXPECT_TRUE(Lit(id)) << "bot " << id;
    } else {
      EXPECT_TRUE(Off(id)) << "bot " << id;
    }
  }
  ASSERT_TRUE(UntilShown()) << "the panel never slid in";
  // The slide and the fade in both take 0.5 s from the set-up, so little of the wait is gone.
  const float left = hud->collectWaitTimer();
  EXPECT_GT(left, 3.9f);
  EXPECT_NEAR(ShownFor(), left, 0.05);
  // 0.25 s is half of the 0.5 s slide, so the panel must be between its two places; by 0.55 s it
  // must have landed.
  game.RunFor(0.25);
  EXPECT_GT(PanelY(), 0.0f);
  EXPECT_LT(PanelY(), hud->collectableOffscreenPos());
  game.RunFor(0.3);
  EXPECT_FLOAT_EQ(PanelY(), hud->collectableOffscreenPos());
}

TEST_F(HUDInLevelTest, TheWaitStandsStillWhileTheGameIsPaused) {
  ASSERT_TRUE(UntilShown());
  game.RunFor(1.0);
  gm().TogglePause(true);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  const float left = hud->collectWaitTimer();
  EXPECT_LT(left, 3.05f);
  // Six seconds is longer than the whole 4 s wait, so a wait counted in real time would have run
  // out here and sent the panel away.
  game.RunFor(6.0);
  EXPECT_FLOAT_EQ(PanelY(), 0.0f) << "no game time passed";
  EXPECT_FLOAT_EQ(hud->collectWaitTimer(), left);
  gm().TogglePause(false);
  EXPECT_NEAR(ShownFor(), left, 0.05);
}

TEST_F(HUDInLevelTest, ACheckpointLightsKnownBotsAtOnceAndNewOnesOneAfterAnother) {
  ASSERT_TRUE(UntilShown());
  gm().RobotIDs = {1, 2, 4, 6};  // 2 and 6 freed since the start
  TouchCheckpoint(1);
  EXPECT_TRUE(Lit(1));
  EXPECT_TRUE(Lit(4));
  EXPECT_EQ(Icon(2).sprite.path, k_BotOn);
  EXPECT_EQ(Icon(2).color, engine::Color::white());
  EXPECT_EQ(Icon(6).color, engine::Color::white());
  EXPECT_TRUE(Off(0));

  // New bots start 0.1 s apart: the first turns green from 0.3 s to 0.55 s, the second from 0.4 s
  // to 0.65 s. The checks at 0.28, 0.58 and 0.68 s fall between these times.
  game.RunFor(0.28);
  EXPECT_EQ(Icon(2).color, engine::Color::white()) << "the first new bot waits 0.3 s";
  game.RunFor(0.3);  // 0.58 s: the first has turned green, the second (0.4 s + 0.25 s) not yet
  EXPECT_TRUE(Lit(2));
  EXPECT_NE(Icon(2).transform().localScale().x, 1.0f) << "punching";
  EXPECT_FALSE(Lit(6));
  EXPECT_NE(Icon(6).color, engine::Color::white());
  game.RunFor(0.1);
  EXPECT_TRUE(Lit(6));
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(Icon(2).transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(Icon(6).transform().localScale().x, 1.0f);
}

TEST_F(HUDInLevelTest, ACheckpointWithNoNewBotStillSlidesThePanelInAndRestartsTheWait) {
  ASSERT_TRUE(UntilShown());
  ASSERT_GT(ShownFor(), 0.0);
  game.RunFor(0.6);
  ASSERT_FLOAT_EQ(PanelY(), hud->collectableOffscreenPos());

  TouchCheckpoint(1);
  EXPECT_TRUE(Lit(1));
  EXPECT_TRUE(Lit(4));
  EXPECT_TRUE(Off(2));
  EXPECT_FLOAT_EQ(hud->collectWaitTimer(), 4.0f);
  game.RunFor(0.25);
  EXPECT_LT(PanelY(), hud->collectableOffscreenPos()) << "sliding in";
  ASSERT_TRUE(UntilShown());
  // The full 4 s is still left on arrival, so the slide in does not use up the wait. If it did,
  // about 3.5 s would remain.
  EXPECT_NEAR(ShownFor(), 4.0, 0.05);
}

TEST_F(HUDInLevelTest, ACheckpointDuringTheSlideOutTurnsThePanelBack) {
  ASSERT_TRUE(UntilShown());
  ASSERT_GT(ShownFor(), 0.0);
  // At 0.2 s of the 0.5 s slide the panel is part of the way out, so the checkpoint has to reverse
  // a running movement.
  game.RunFor(0.2);
  TouchCheckpoint(1);
  game.RunFor(0.6);
  EXPECT_FLOAT_EQ(PanelY(), 0.0f);
  // The slide back took its 0.5 s; the wait has run since.
  EXPECT_NEAR(ShownFor(), 3.9, 0.05);
}

TEST_F(HUDInLevelTest, WithTheTimerSwitchedOnItShowsTheRunsTimeAndStopsWithTheGame) {
  ASSERT_TRUE(gm().SaveManager.CurrentSettings.has_value());
  SettingsData settings = *gm().SaveManager.CurrentSettings;
  settings.ShowTimer = true;
  GameDataExtensionMethods::ApplyToApp(settings);
  ASSERT_TRUE(hud->timer->gameObject().activeSelf());
  game.RunFor(1.5);
  // The expected texts come from the HUD's own split of the current level time, so this checks
  // that the texts follow the clock; fixed times and their texts are covered by the timer cases.
  const HUDController::TimerParts parts = HUDController::SplitLevelTime(gm().LevelTime);
  EXPECT_GE(parts.seconds, 1);
  EXPECT_EQ(hud->timerSecText->text(), HUDController::TwoDigits(parts.seconds));
  EXPECT_EQ(hud->timerMillText->text(), std::to_string(parts.tenths));

  gm().TogglePause(true);
  const std::string tenths = hud->timerMillText->text();
  const float time = gm().LevelTime;
  game.RunFor(1.0);
  EXPECT_EQ(gm().LevelTime, time);
  EXPECT_EQ(hud->timerMillText->text(), tenths);
}

}  // namespace
