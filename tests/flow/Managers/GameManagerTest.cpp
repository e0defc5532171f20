/*
 * Tests the game manager through two fixtures. GameManagerInPlay boots the game to its title,
 * starts a new game in slot 0, then loads real scenes, taps a virtual pad and reads back the
 * state, speed, cursor and input maps. GameManagerAlone puts the manager on a bare object for the
 * rules on speed and starting values. Time matters in the first group: a scene load counts as a
 * pause toggle, and a request too soon after one is ignored, so tests wait before a tap that
 * should pause.
 */
#include <gtest/gtest.h>

#include "engine/core/Cursor.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Util/BasicUtils.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedTestDirectory.h"
#include "tests/support/ScopedGlobals.h"

namespace {

using engine::GamepadElement;

constexpr const char* k_Title = "scenes/Title.json";
constexpr const char* k_Hub = "scenes/Hub.json";
constexpr const char* k_LevelComplete = "scenes/Level Complete.json";
constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";

// Counts the physics steps that reach components.
class StepCounter : public engine::Component {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

// The game booted to the title with a new game in slot 0 and a pad in player 0's hands.
class GameManagerInPlay : public ::testing::Test {
 protected:
  // The order matters: the title must be up before there are settings to check, and the new game
  // starts before the subscription, so toggled does not record toggles from the boot.
  void SetUp() override {
    ASSERT_TRUE(game.BootToTitle());
    game.Pad();
    game.Frame();
    ASSERT_TRUE(gm().SaveManager.CurrentSettings.has_value());
    gm().SaveManager.NewGame(0);
    toggles = engine::Subscription(gm().OnTogglePause,
                                   std::function<void(bool)>([this](bool p) { toggled.push_back(p); }));
  }
  // Members are destroyed in reverse order, toggled before toggles. Dropping the subscription here
  // means that no late event can write to a vector that is already gone.
  void TearDown() override { toggles.Reset(); }

  GameManager& gm() { return *game.game(); }
  // A failed ASSERT leaves this helper but not the test that called it, so the test runs on in
  // whatever scene is loaded.
  void SettleIn(const char* path) { ASSERT_TRUE(game.LoadAndSettle(path)) << path; }
  // Start is the pad's pause in play and its unpause in menus.
  void TapStart() { game.TapPad(GamepadElement::Start); }

  testsupport::GameHarness game;
  engine::Subscription toggles;
  std::vector<bool> toggled;
};

TEST_F(GameManagerInPlay, ASecondManagerRemovesItselfAndTheFirstGoesOn) {
  GameManager* first = game.game();
  // Loads a whole second manager from its template. After one frame it must be gone, and the first
  // must still drive loading and pausing.
  engine::World::Instantiate(engine::Template::Load("templates/Managers/GameManager.json"));
  game.Frame();
  EXPECT_EQ(GameManager::instance.get(), first);
  EXPECT_EQ(engine::World::FindObjectsOfType<GameManager>(true).size(), 1u);
  SettleIn(k_Hub);
  EXPECT_EQ(gm().GameState, GameState::InHub);
  // Outlasts the 0.1 s in which a request after the load's own toggle is ignored; without the wait
  // the tap would do nothing.
  game.RunFor(0.2);
  TapStart();
  EXPECT_TRUE(gm().GameIsPaused);
}

// A scene, the state it must lead to, and whether play goes on there. The tests use the last field
// for the hero, the cursor, the input maps and the right to pause.
struct StateCase {
  const char* scene;
  GameState state;
  bool playing;
};

TEST_F(GameManagerInPlay, DecidesTheStateAfterEveryLoad) {
  // The menus come after the hub and the level, so they also show that the hero, the cursor and
  // the play maps are switched off again on leaving play.
  const StateCase cases[] = {
      {k_Hub, GameState::InHub, true},
      {k_Level, GameState::InLevel, true},
      {k_LevelComplete, GameState::InMenu, false},
      {k_Title, GameState::InMenu, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    gm().ClearCheckpointData(-1);
    SettleIn(c.scene);
    EXPECT_EQ(gm().GameState, c.state);
    // The hero exists in menus as well; his object is just inactive there.
    ASSERT_TRUE(gm().hero);
    EXPECT_EQ(gm().hero->gameObject().activeSelf(), c.playing);
    EXPECT_EQ(engine::Cursor::confined(), c.playing);
    // Play maps in the hub and levels, menu maps elsewhere, once the fade in has ended.
    EXPECT_EQ(game.MapsEnabled(InputConsts::Category::Default), c.playing);
    EXPECT_EQ(game.MapsEnabled(InputConsts::Category::UI), !c.playing);
    EXPECT_FALSE(gm().GameIsPaused);
  }
}

// The level set-up places the hero and the camera, and raises the checkpoint event last: the
// hero comes on only after it.
TEST_F(GameManagerInPlay, TheLevelSetUpEndsWithTheCheckpointEvent) {
  std::vector<int> loaded;
  std::vector<bool> heroActiveThen;
  // Records the hero's state inside the event, because by the time the scene has settled he is
  // active and the order could no longer be seen.
  engine::Subscription checkpoint(gm().OnCheckpointLoaded, std::function<void(int)>([&](int index) {
                                    loaded.push_back(index);
                                    heroActiveThen.push_back(gm().hero->gameObject().activeSelf());
                                  }));
  // A run already started (as a door does), so only the set-up itself can clear the hazard.
  gm().ClearCheckpointData(BasicUtils::GetSceneBuildIndexByPath(k_Level));
  // A planted value that must be gone after the load.
  gm().LastDeathHazard = "Saw";
  SettleIn(k_Level);
  EXPECT_FALSE(gm().LastDeathHazard.has_value());
  // Exactly one event, for checkpoint 0, with the hero still inactive when it came.
  EXPECT_EQ(loaded, std::vector<int>{0});
  EXPECT_EQ(heroActiveThen, std::vector<bool>{false});
  ASSERT_TRUE(gm().CHECKPOINT_STATS.has_value());
  EXPECT_EQ(gm().RobotIDs, gm().CHECKPOINT_STATS->ROBOT_IDS);
  engine::CameraRig* rig = engine::CameraRig::Find();
  ASSERT_NE(rig, nullptr);
  EXPECT_NE(rig->GetCameraTarget(gm().hero->transform()), nullptr);
  EXPECT_TRUE(rig->followHorizontal);
  EXPECT_TRUE(rig->followVertical);
}

TEST_F(GameManagerInPlay, PausesOnlyInTheHubAndLevels) {
  const StateCase cases[] = {
      {k_Title, GameState::InMenu, false},
      {k_Hub, GameState::InHub, true},
      {k_Level, GameState::InLevel, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    SettleIn(c.scene);
    game.RunFor(0.2);
    // Even with the play maps on, a menu does not pause.
    game.player()->SetMapsEnabled(true, InputConsts::Category::Default);
    TapStart();
    EXPECT_EQ(gm().GameIsPaused, c.playing);
    // Resumes before the next case, so that its scene is not loaded from a paused game.
    if (gm().GameIsPaused) gm().TogglePause(false);
  }
}

TEST_F(GameManagerInPlay, QuickResetDoesNothingInTheHub) {
  SettleIn(k_Hub);
  // Back asks for a quick reset. In the hub the hero must stay alive and the death count at 0.
  game.TapPad(GamepadElement::Back);
  game.Frames(5);
  EXPECT_EQ(gm().DeathCount, 0);
  EXPECT_TRUE(gm().hero->health->isAlive());
}

// A request within 0.1 s (real time) of the last toggle is ignored, and the toggle of a scene
// load counts as one.
TEST_F(GameManagerInPlay, PauseRequestsRightAfterAToggleAreIgnored) {
  // Waits only until the scene is in, not until it has settled, because the fade in could use up
  // the 0.1 s under test. The play maps come on after the fade, so they are switched on by hand.
  gm().LoadLevel(SceneReference(k_Hub), 0.0f);
  ASSERT_TRUE(game.RunUntil([this] { return game.InScene(k_Hub); }));
  game.player()->SetMapsEnabled(true, InputConsts::Category::Default);
  TapStart();
  EXPECT_FALSE(gm().GameIsPaused);

  game.RunFor(0.1);
  TapStart();
  EXPECT_TRUE(gm().GameIsPaused);
  // This tap follows the last toggle directly, so it is ignored and the game stays paused.
  TapStart();
  EXPECT_TRUE(gm().GameIsPaused);

  game.RunFor(0.1);
  TapStart();
  EXPECT_FALSE(gm().GameIsPaused);
}

TEST_F(GameManagerInPlay, ResumingTakesTheSettingsSpeedNotTheLastOne) {
  SettleIn(k_Hub);
  toggled.clear();
  // The 3 differs from the 2 put into the settings during the pause, so the speed after resuming
  // shows which of them was used.
  gm().SetGameSpeed(3.0f);
  gm().TogglePause(true);
  EXPECT_EQ(gm().GameSpeed(), 0.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  gm().SaveManager.CurrentSettings->GameSpeed = 2.0f;
  gm().TogglePause(false);
  EXPECT_EQ(gm().GameSpeed(), 2.0f);
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
  EXPECT_FALSE(gm().GameIsPaused);
  EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
}

TEST_F(GameManagerInPlay, NothingStepsWhilePaused) {
  SettleIn(k_Hub);
  auto* counter = engine::World::CreateGameObject("counter")->AddComponent<StepCounter>();
  gm().TogglePause(true);
  const engine::Vector3 heroAt = gm().hero->transform().position();
  game.Frames(30);
  // A time scale of 0 leaves no time for physics steps, so FixedUpdate is not reached although 30
  // frames run.
  EXPECT_EQ(counter->steps, 0);
  EXPECT_EQ(gm().hero->transform().position(), heroAt);
  gm().TogglePause(false);
  game.Frames(10);
  EXPECT_GT(counter->steps, 0);
}

TEST_F(GameManagerInPlay, TheLevelTimerRunsOnlyWhileTheRunIsOn) {
  SettleIn(k_Level);
  ASSERT_TRUE(gm().LevelManager);
  // Taken as a base because the timer may already have run while the level settled; only the
  // difference is compared.
  const float settled = gm().LevelTime;
  game.RunFor(0.5);
  const float running = gm().LevelTime;
  EXPECT_NEAR(running - settled, 0.5f, 0.05f);

  gm().TogglePause(true);
  game.RunFor(0.5);
  // Compared exactly: a paused timer must not gain even a rounding error.
  EXPECT_EQ(gm().LevelTime, running);
  gm().TogglePause(false);

  // The exit is the current checkpoint: the run has ended.
  gm().CHECKPOINT_INDEX = static_cast<int>(gm().LevelManager->Checkpoints.size()) - 1;
  const float atExit = gm().LevelTime;
  game.RunFor(0.5);
  EXPECT_EQ(gm().LevelTime, atExit);
}

// One way of losing a controller: whether the game was paused before, whether player 0 held the
// pad, and whether the loss itself must pause the game.
struct DisconnectCase {
  const char* name;
  const char* scene;
  bool paused;
  bool heldByPlayer;
  bool pauses;
};

TEST_F(GameManagerInPlay, AControllerAboutToGoPausesOnlyRunningPlay) {
  const DisconnectCase cases[] = {
      {"running hub", k_Hub, false, true, true},
      {"paused hub", k_Hub, true, true, false},
      {"menu", k_Title, false, true, false},
      {"another player's pad", k_Hub, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettleIn(c.scene);
    game.RunFor(0.2);
    if (c.paused) gm().TogglePause(true);
    engine::Joystick& pad = game.input().AddVirtualJoystick("Leaving Pad");
    // A new pad goes to player 0 by itself, so it has to be taken away to stand for someone
    // else's.
    if (!c.heldByPlayer) game.player()->RemoveController(pad);
    game.Frame();
    if (c.paused) {
      ASSERT_TRUE(gm().GameIsPaused);
    }
    // Forgets the toggles of the load and of the case's own pause, leaving just what the
    // disconnection causes.
    toggled.clear();
    game.input().DisconnectJoystick(pad.id());
    // A game that was already paused stays so, but the next check shows that it gets no second
    // toggle event.
    EXPECT_EQ(gm().GameIsPaused, c.pauses || c.paused);
    EXPECT_EQ(toggled, c.pauses ? std::vector<bool>{true} : std::vector<bool>{});
    if (gm().GameIsPaused) gm().TogglePause(false);
  }
}

TEST_F(GameManagerInPlay, AFocusChangeConfinesTheCursorOnlyInRunningPlay) {
  const testsupport::ScopedApplicationFocus focus;
  SettleIn(k_Hub);
  engine::Application::SetFocused(false);
  engine::Application::SetFocused(true);
  EXPECT_TRUE(engine::Cursor::confined());
  // While paused, a focus change has to leave the cursor free, though the hub is still loaded.
  gm().TogglePause(true);
  engine::Application::SetFocused(false);
  EXPECT_FALSE(engine::Cursor::confined());
  engine::Application::SetFocused(true);
  gm().TogglePause(false);
  SettleIn(k_Title);
  engine::Application::SetFocused(false);
  engine::Application::SetFocused(true);
  EXPECT_FALSE(engine::Cursor::confined());
}

// A controller that joins turns on the maps of what is on screen.
TEST_F(GameManagerInPlay, AJoiningControllerGetsTheMapsOfTheMoment) {
  SettleIn(k_Hub);
  gm().TogglePause(true);
  // With the maps all off, those found on afterwards can only come from the joining pad: the
  // menu's while paused, the play maps once resumed.
  game.player()->SetAllMapsEnabled(false);
  game.input().AddVirtualJoystick("Joining Pad");
  EXPECT_TRUE(game.MapsEnabled(InputConsts::Category::UI));
  EXPECT_FALSE(game.MapsEnabled(InputConsts::Category::Default));
  gm().TogglePause(false);
  game.player()->SetAllMapsEnabled(false);
  game.input().AddVirtualJoystick("Second Joining Pad");
  EXPECT_TRUE(game.MapsEnabled(InputConsts::Category::Default));
}

TEST_F(GameManagerInPlay, ResetLeavesNoSaveAndNoHandOver) {
  SettleIn(k_Hub);
  // Plants leftovers from a finished level, robots and a skin to unlock, so that the checks below
  // cannot pass just because nothing was set.
  gm().LAST_COMPLETE_LEVEL_ID = 4;
  gm().BOTS_TO_UNLOCK = {1, 3};
  gm().RobotIDs = {1, 3};
  DefinedSkins::SkinsToAnimateUnlock = {DefinedSkins::ID::Pixel};
  gm().Reset(0.0f);
  // Reset leads back to the title, and the values are read once that scene has settled.
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Title); }));
  EXPECT_FALSE(gm().SaveManager.CurrentSave.has_value());
  EXPECT_EQ(gm().GameData(), nullptr);
  EXPECT_EQ(gm().LAST_COMPLETE_LEVEL_ID, -1);
  EXPECT_TRUE(gm().BOTS_TO_UNLOCK.empty());
  EXPECT_TRUE(gm().RobotIDs.empty());
  EXPECT_TRUE(DefinedSkins::SkinsToAnimateUnlock.empty());
  EXPECT_EQ(gm().CHECKPOINT_INDEX, -1);
  EXPECT_EQ(gm().GameState, GameState::InMenu);
  EXPECT_FALSE(gm().hero->gameObject().activeSelf());
  EXPECT_EQ(gm().hero->CurrentSkin(), gm().definedSkins->DefaultSkin);
}

TEST_F(GameManagerInPlay, QuittingFadesOutForASecondFirst) {
  const testsupport::ScopedApplicationQuit quitRequest;
  gm().QuitApplication();
  // The menu maps go off at once, so no menu input gets through during the fade.
  EXPECT_FALSE(game.MapsEnabled(InputConsts::Category::UI));
  // At 0.9 s the quit must still be waiting; another 0.2 s makes 1.1 s, past the one-second fade.
  game.RunFor(0.9);
  EXPECT_FALSE(engine::Application::quitRequested());
  game.RunFor(0.2);
  EXPECT_TRUE(engine::Application::quitRequested());
}

// The manager alone on an object, for what needs no scene.
class GameManagerAlone : public ::testing::Test {
 protected:
  GameManagerAlone() {
    // Set before the manager is created, since it may use the path from its first moment.
    engine::Paths::SetPersistentDataPath((dir.path() / "files").string());  // its documents stay inside dir
    manager = engine::World::CreateGameObject("GameManager")->AddComponent<GameManager>();
  }
  // Declared first and so destroyed last: the directory outlives the engine and the manager that
  // write into it.
  testsupport::ScopedTestDirectory dir{"velmora-gm"};
  engine::Engine e;
  GameManager* manager = nullptr;
};

// A speed passed in, then the speed, physics step and pause flag it must give. The step is 0.02 s
// times the clamped speed, so 12 becomes 10 with a step of 0.2, and 0.5 gives 0.01.
struct SpeedCase {
  float given;
  float speed;
  float step;
  bool paused;
};

TEST_F(GameManagerAlone, GameSpeedClampsAndPausesOnlyAtAGivenZero) {
  EXPECT_EQ(manager->GameSpeed(), 0.0f);  // nothing set yet
  const SpeedCase cases[] = {
      {12.0f, 10.0f, 0.2f, false}, {-1.0f, 0.0f, 0.0f, false}, {0.0f, 0.0f, 0.0f, true},
      {0.5f, 0.5f, 0.01f, false},  {1.0f, 1.0f, 0.02f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // Starts from the opposite flag, so each case must really change it. The -1 shows that the
    // given value decides: it is clamped to 0 but clears the pause, while a given 0 sets it.
    manager->GameIsPaused = !c.paused;
    manager->SetGameSpeed(c.given);
    EXPECT_EQ(manager->GameSpeed(), c.speed);
    EXPECT_EQ(engine::Time::timeScale(), c.speed);
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), c.step, 1e-6f);
    EXPECT_EQ(manager->GameIsPaused, c.paused);
  }
}

TEST_F(GameManagerAlone, ANotANumberSpeedIsRefused) {
  manager->SetGameSpeed(2.0f);
  // NaN compares false with everything, so a plain clamp could let it through to the time scale;
  // it is refused and the speed of 2 stays.
  manager->SetGameSpeed(std::nanf(""));
  EXPECT_EQ(manager->GameSpeed(), 2.0f);
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
}

// Here -1 stands for no checkpoint and no completed level, as 0 is a real checkpoint index.
TEST_F(GameManagerAlone, StartsWithAnEmptyRun) {
  EXPECT_EQ(GameManager::instance.get(), manager);
  EXPECT_EQ(manager->CHECKPOINT_INDEX, -1);
  EXPECT_FALSE(manager->CHECKPOINT_STATS.has_value());
  EXPECT_EQ(manager->LAST_COMPLETE_LEVEL_ID, -1);
  EXPECT_TRUE(manager->RobotIDs.empty());
  EXPECT_TRUE(manager->BOTS_TO_UNLOCK.empty());
  EXPECT_EQ(manager->GameState, GameState::InMenu);
  EXPECT_FALSE(manager->GameIsPaused);
  ASSERT_NE(manager->achievementSystem, nullptr);
  ASSERT_NE(manager->leaderboardSystem, nullptr);
}

}  // namespace
