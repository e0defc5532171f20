// The debug overlay in the whole game, headless: the back-quote key, the window's text and every
// key command with its log line, read from the raw keyboard as a developer presses it.
#include "flow/DebugMenuController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/text/Text.h"
#include "flow/DefinedAchievements.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Model/GameSaveData.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/CollectableRobot.h"
#include "tests/support/CaseNames.h"
#include "tests/support/GameHarness.h"

namespace {

using Velmora::DebugMenuController;

constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";  // four checkpoints
constexpr const char* k_Hub = "scenes/Hub.json";

// Looks the controller up on each call instead of keeping a pointer, so it stays usable across
// scene loads and reports a hidden window when there is no controller.
class DebugMenu {
 public:
  explicit DebugMenu(testsupport::GameHarness& game) : game_(game) {}

  DebugMenuController* controller() const { return engine::World::FindObjectOfType<DebugMenuController>(); }
  bool shown() const { return controller() && controller()->windowShown(); }
  // Shift goes down before the tap and up after it, so it is held for the whole tap and does not
  // leak into the next key.
  void Press(int scanCode, bool shift = false) {
    if (shift) game_.input().keyboard().SetKey(SDL_SCANCODE_LSHIFT, true);
    game_.TapKey(scanCode);
    if (shift) game_.input().keyboard().SetKey(SDL_SCANCODE_LSHIFT, false);
  }
  // Back quote toggles the window, so pressing it while the window is open would close it. The
  // check makes repeated calls harmless.
  void Open() {
    if (!shown()) Press(SDL_SCANCODE_GRAVE);
  }

 private:
  testsupport::GameHarness& game_;
};

// The helpers and members are public because the lambdas in the command table reach them through a
// reference from outside the class.
class DebugMenuControllerTest : public ::testing::Test {
 public:
  // Every test starts at the title, where no save is loaded and the hero is inactive. Tests that
  // need either one call EnterLevel or start a new game themselves.
  void SetUp() override {
    ASSERT_TRUE(engine::Application::isDebugBuild()) << "the overlay is made in debug builds only";
    ASSERT_TRUE(game.BootToTitle());
  }
  // A new game in slot 0, then the level, settled.
  void EnterLevel(const char* path = k_Level) {
    // The save has to exist before the level is loaded and before save() is used, since GameData()
    // is null at the title.
    game.game()->SaveManager.NewGame(0);
    ASSERT_TRUE(game.LoadAndSettle(path)) << path;
    ASSERT_TRUE(game.game()->hero && game.game()->hero->gameObject().activeInHierarchy());
  }
  // These accessors dereference without a check. gm() works once the title is reached, save()
  // needs a loaded slot, and level() needs a scene that has a level manager.
  GameManager& gm() { return *game.game(); }
  Hero& hero() { return *gm().hero; }
  GameSaveData& save() { return *gm().GameData(); }
  LevelManager& level() { return *gm().LevelManager; }
  // The build index of k_Level, which is the active scene only after EnterLevel with its default
  // path.
  int ActiveIndex() { return engine::BuildSettings::BuildIndexByPath(k_Level); }

  testsupport::GameHarness game;
  DebugMenu menu{game};
};

// ---------------------------------------------------------------------------------------------
// One command per case, each in a level of its own game.

struct CommandCase {
  std::string name;
  int key;
  bool shift;
  std::string logLine;  // empty: the command logs nothing
  // Optional; sets the state the command starts from, with the window already open. check has no
  // such null test and must be given in every row.
  std::function<void(DebugMenuControllerTest&)> prepare;
  std::function<void(DebugMenuControllerTest&)> check;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class DebugCommand : public DebugMenuControllerTest, public ::testing::WithParamInterface<CommandCase> {
 public:
  // Plays one row: enter the level, open the window, prepare, press the key, then judge the log
  // and the effect. The capture starts after prepare, so lines from loading, opening or preparing
  // are not counted against the command.
  void Run() {
    const CommandCase& c = GetParam();
    EnterLevel();
    menu.Open();
    ASSERT_TRUE(menu.shown());
    if (c.prepare) c.prepare(*this);
    engine::LogCapture log;
    menu.Press(c.key, c.shift);
    if (!c.logLine.empty()) {
      // The expected text may be just the start of the message, as in the random achievement row,
      // where the rest varies. The count of one also catches a command that acts twice for a
      // single press.
      EXPECT_EQ(log.Count(engine::LogLevel::Info, c.logLine), 1) << "expected the line \"" << c.logLine << "\"";
    }
    for (const engine::LogEntry& entry : log.Entries()) {
      if (c.logLine.empty()) {
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the prefix. Other lines may appear during a silent
        // command; only debug lines are refused.
        EXPECT_EQ(entry.message.rfind("DEBUG:", 0), std::string::npos) << "unexpected line " << entry.message;
      }
    }
    c.check(*this);
  }
};

TEST_P(DebugCommand, HasItsEffectAndLogsItsLine) { Run(); }

const CommandCase k_Commands[] = {
    {"tab restarts from the checkpoint", SDL_SCANCODE_TAB, false, "", nullptr,
     [](DebugMenuControllerTest& t) {
       // The level is already settled when the key is pressed, so waiting only for the settled
       // state would succeed at once. Seeing it unsettle first proves that a reload began.
       EXPECT_TRUE(t.game.RunUntil([&] { return !t.game.SettledIn(k_Level); }, 120)) << "no reload began";
       EXPECT_TRUE(t.game.RunUntil([&] { return t.game.SettledIn(k_Level); }, 600)) << "the level did not come back";
     }},
    {"g makes the hero invulnerable", SDL_SCANCODE_G, false, "DEBUG: God Mode: True", nullptr,
     [](DebugMenuControllerTest& t) { EXPECT_TRUE(t.hero().health->GOD_MODE); }},
    {"n lets the hero fly", SDL_SCANCODE_N, false, "", nullptr,
     [](DebugMenuControllerTest& t) { EXPECT_TRUE(t.hero().NoClipMode()); }},
    {"k kills the hero", SDL_SCANCODE_K, false, "", nullptr,
     [](DebugMenuControllerTest& t) { EXPECT_FALSE(t.hero().health->isAlive()); }},
    {"backslash unlocks every scene", SDL_SCANCODE_BACKSLASH, false, "DEBUG: Unlock Everything!", nullptr,
     [](DebugMenuControllerTest& t) {
       for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) {
         const LevelSaveData& record = GameDataExtensionMethods::GetOrCreateLevelRecord(t.save(), i);
         EXPECT_TRUE(record.UNLOCKED) << "scene " << i;
         EXPECT_GE(record.COMPLETED_COUNT, 1) << "scene " << i;
       }
     }},
    {"right bracket in a level frees every bot of the level", SDL_SCANCODE_RIGHTBRACKET, false, "DEBUG: Get the bots!",
     nullptr,
     [](DebugMenuControllerTest& t) {
       // With no bots the loop below would pass without checking anything.
       ASSERT_FALSE(t.level().Robots.empty());
       for (const auto& robot : t.level().Robots) {
         ASSERT_TRUE(robot);
         EXPECT_TRUE(robot->wasGrappled) << "bot " << robot->INDEX;
       }
       // The grapple flag is checked straight after the key press, while the run's list of bots is
       // compared only after two more frames.
       t.game.Frames(2);
       EXPECT_EQ(t.gm().RobotIDs.size(), t.level().Robots.size()) << "each joined the run once";
     }},
    {"left bracket unlocks one locked achievement", SDL_SCANCODE_LEFTBRACKET, false, "DEBUG: Get random achievement ",
     [](DebugMenuControllerTest& t) { t.save().UNLOCKED_ACHIEVEMENTS = OrderedIdSet{}; },
     [](DebugMenuControllerTest& t) { EXPECT_EQ(t.save().UNLOCKED_ACHIEVEMENTS.Count(), 1); }},
    {"z in a level zeroes the level's deaths only", SDL_SCANCODE_Z, false, "DEBUG: Get zero deaths!",
     [](DebugMenuControllerTest& t) {
       // Two records with different counts: the level's 5 must fall to 0 while the hub's 3 stays,
       // which tells clearing one level from clearing the whole save.
       GameDataExtensionMethods::GetOrCreateLevelRecord(t.save(), t.ActiveIndex()).DEATHS = 5;
       GameDataExtensionMethods::GetOrCreateLevelRecord(t.save(), engine::BuildSettings::BuildIndexByPath(k_Hub)).DEATHS = 3;
     },
     [](DebugMenuControllerTest& t) {
       EXPECT_EQ(GameDataExtensionMethods::GetOrCreateLevelRecord(t.save(), t.ActiveIndex()).DEATHS, 0);
       EXPECT_EQ(
           GameDataExtensionMethods::GetOrCreateLevelRecord(t.save(), engine::BuildSettings::BuildIndexByPath(k_Hub)).DEATHS,
           3);
     }},
    {"minus lowers the speed by a tenth", SDL_SCANCODE_MINUS, false, "DEBUG: Lower Time Scale", nullptr,
     [](DebugMenuControllerTest& t) { EXPECT_NEAR(t.gm().GameSpeed(), 0.9f, 1e-5f); }},
    {"shift equals raises the speed by a hundredth", SDL_SCANCODE_EQUALS, true, "DEBUG: Raise Time Scale", nullptr,
     [](DebugMenuControllerTest& t) { EXPECT_NEAR(t.gm().GameSpeed(), 1.01f, 1e-5f); }},
    {"equals stops at ten", SDL_SCANCODE_EQUALS, false, "DEBUG: Raise Time Scale",
     [](DebugMenuControllerTest& t) { t.gm().SetGameSpeed(9.95f); },
     [](DebugMenuControllerTest& t) { EXPECT_FLOAT_EQ(t.gm().GameSpeed(), 10.0f); }},
    {"zero resets the speed", SDL_SCANCODE_0, false, "DEBUG: Reset Time Scale",
     [](DebugMenuControllerTest& t) { t.gm().SetGameSpeed(3.0f); },
     [](DebugMenuControllerTest& t) {
       // The speed is kept by the game manager and applied to the engine's clock, so a reset has
       // to show in both places.
       EXPECT_FLOAT_EQ(t.gm().GameSpeed(), 1.0f);
       EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
     }},
    {"two goes to the second checkpoint", SDL_SCANCODE_2, false, "DEBUG: Go to checkpoint 1", nullptr,
     [](DebugMenuControllerTest& t) {
       // The key is one above the index: 2 leads to Checkpoints[1], and the log line shows that
       // index too. The half unit of tolerance leaves room for the hero to move slightly after
       // arriving.
       const engine::Vector2 at = t.level().Checkpoints[1].position;
       const engine::Vector3 hero = t.hero().transform().position();
       EXPECT_NEAR(hero.x, at.x, 0.5f);
       EXPECT_NEAR(hero.y, at.y, 0.5f);
     }},
};
// Case names contain spaces, which GoogleTest does not accept in test names, so a name generator
// is passed along.
INSTANTIATE_TEST_SUITE_P(Table, DebugCommand, ::testing::ValuesIn(k_Commands), testsupport::NameOfCase{});

// ---------------------------------------------------------------------------------------------

TEST_F(DebugMenuControllerTest, BackQuoteShowsTheWindowWithTheHerosDataAndHidesItAgain) {
  EnterLevel();
  ASSERT_NE(menu.controller(), nullptr);
  EXPECT_FALSE(menu.shown()) << "hidden at start";
  menu.Press(SDL_SCANCODE_GRAVE);
  ASSERT_TRUE(menu.shown());
  // One more frame lets the open window write its text with current values.
  game.Frame();
  const std::string text = menu.controller()->debugText->text();
  const char* rows[] = {"COLLISIONS:\n", "MOVEMENT:\n", "Velocity:\t", "Last State:\t", "Current State:\t",
                        "Animation:\t", "\nINPUT:\n", "Position:\t", "Time Scale:\t1.00\n", "Level Time:\t"};
  // Each search starts at the previous hit, so a row that exists but comes too early counts as
  // missing. After a miss the start stays where it was, so one lost row does not make the later
  // ones fail as well.
  std::size_t from = 0;
  for (const char* row : rows) {
    const std::size_t at = text.find(row, from);
    EXPECT_NE(at, std::string::npos) << "missing or out of order: " << row << "\nin:\n" << text;
    if (at != std::string::npos) from = at;
  }
  const engine::Vector3 p = hero().transform().position();
  char position[64];
  // Uses the window's two decimals, so 1.239 would be expected as 1.24. No frame runs between
  // reading the text and reading the position, so both describe the same moment.
  std::snprintf(position, sizeof position, "Position:\t%.2f, %.2f\n", static_cast<double>(p.x), static_cast<double>(p.y));
  EXPECT_NE(text.find(position), std::string::npos) << text;

  menu.Press(SDL_SCANCODE_GRAVE);
  EXPECT_FALSE(menu.shown());
}

TEST_F(DebugMenuControllerTest, WithoutAHeroTheWindowShowsOnlyTheTimes) {
  // The title: the hero exists but is not active.
  menu.Press(SDL_SCANCODE_GRAVE);
  ASSERT_TRUE(menu.shown());
  game.Frame();
  const std::string text = menu.controller()->debugText->text();
  // A match at position 0 means that the time scale is the very first row and nothing about the
  // hero stands before it.
  EXPECT_EQ(text.rfind("Time Scale:\t", 0), 0u) << text;
  EXPECT_NE(text.find("Level Time:\t0.00\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Velocity"), std::string::npos) << text;
}

TEST_F(DebugMenuControllerTest, KeysDoNothingWhileTheWindowIsHiddenAndOnlyTheFirstKeyOfAFrameActs) {
  EnterLevel();
  engine::LogCapture log;
  // The same key that works below once the window is open; here it must change nothing and log
  // nothing.
  menu.Press(SDL_SCANCODE_G);
  EXPECT_FALSE(hero().health->GOD_MODE);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "DEBUG:"), 0);

  menu.Open();
  auto& keys = game.input().keyboard();
  // Sets the keys directly because Press taps one key at a time, and all three have to go down in
  // the same frame.
  keys.SetKey(SDL_SCANCODE_G, true);
  keys.SetKey(SDL_SCANCODE_N, true);
  keys.SetKey(SDL_SCANCODE_MINUS, true);
  game.Frame();
  keys.SetKey(SDL_SCANCODE_G, false);
  keys.SetKey(SDL_SCANCODE_N, false);
  keys.SetKey(SDL_SCANCODE_MINUS, false);
  // Runs a frame with the keys up, so the result also covers the release: neither of the ignored
  // keys acts late.
  game.Frame();
  EXPECT_TRUE(hero().health->GOD_MODE) << "G comes first in the list";
  // Flight off and a speed of exactly 1 show that N and minus were dropped for that frame, not
  // merely delayed.
  EXPECT_FALSE(hero().NoClipMode());
  EXPECT_FLOAT_EQ(gm().GameSpeed(), 1.0f);
}

TEST_F(DebugMenuControllerTest, TheRawKeyboardStillReachesTheMenuAfterTheKeyboardIsSwitchedOff) {
  EnterLevel();
  // Switches off the keyboard as a game input device. The menu reads key states below that level,
  // so the overlay still opens.
  game.input().SetKeyboardEnabled(false);
  menu.Press(SDL_SCANCODE_GRAVE);
  EXPECT_TRUE(menu.shown());
  game.input().SetKeyboardEnabled(true);
}

TEST_F(DebugMenuControllerTest, GTwiceLogsTrueThenFalse) {
  EnterLevel();
  menu.Open();
  // One capture spans both presses, so the lines come out in order and show the value after each
  // toggle.
  engine::LogCapture log;
  menu.Press(SDL_SCANCODE_G);
  menu.Press(SDL_SCANCODE_G);
  std::vector<std::string> lines;
  for (const engine::LogEntry& entry : log.Entries()) {
    if (entry.message.rfind("DEBUG: God Mode: ", 0) == 0) lines.push_back(entry.message);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"DEBUG: God Mode: True", "DEBUG: God Mode: False"}));
  EXPECT_FALSE(hero().health->GOD_MODE);
}

// The step is 0.01 with Shift and 0.1 without. From 0.05 the small step gives 0.04, while the
// large one would give -0.05 and is held at 0.
TEST_F(DebugMenuControllerTest, MinusAtFiveHundredthsGivesFourHundredthsWithShiftAndClampsToZeroWithout) {
  EnterLevel();
  menu.Open();
  gm().SetGameSpeed(0.05f);
  menu.Press(SDL_SCANCODE_MINUS, true);
  EXPECT_NEAR(gm().GameSpeed(), 0.04f, 1e-5f);

  // Starts again from 0.05, since the first press has already moved the speed to 0.04.
  gm().SetGameSpeed(0.05f);
  menu.Press(SDL_SCANCODE_MINUS);
  // Compared exactly, because the clamp yields a true zero and not a rounded remainder.
  EXPECT_EQ(gm().GameSpeed(), 0.0f);
  EXPECT_FALSE(gm().GameIsPaused) << "a debug slow-down to nothing is no pause";
  gm().SetGameSpeed(1.0f);
}

// Key 9 asks for index 8, but with four checkpoints the highest is 3, so the hero lands there. The
// log keeps the index asked for, not the one reached.
TEST_F(DebugMenuControllerTest, NineWithFourCheckpointsGoesToTheLastAndLogsEight) {
  EnterLevel();
  // The expected index below depends on this count, so a level with another number of checkpoints
  // fails here with a clear cause.
  ASSERT_EQ(level().Checkpoints.size(), 4u);
  menu.Open();
  engine::LogCapture log;
  menu.Press(SDL_SCANCODE_9);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "DEBUG: Go to checkpoint 8"));
  const engine::Vector2 last = level().Checkpoints[3].position;
  EXPECT_NEAR(hero().transform().position().x, last.x, 0.5f);
  EXPECT_NEAR(hero().transform().position().y, last.y, 0.5f);
}

TEST_F(DebugMenuControllerTest, LeftBracketWithEveryAchievementUnlockedOnlyLogs) {
  EnterLevel();
  // Fills the ids from 0 to k_Count - 1, leaving the command nothing to choose from. The count at
  // the end shows that it added no further id.
  for (int id = 0; id < DefinedAchievements::k_Count; ++id) save().UNLOCKED_ACHIEVEMENTS.Add(id);
  menu.Open();
  engine::LogCapture log;
  menu.Press(SDL_SCANCODE_LEFTBRACKET);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "DEBUG: All achievements already unlocked"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "DEBUG: Get random achievement"));
  EXPECT_EQ(save().UNLOCKED_ACHIEVEMENTS.Count(), DefinedAchievements::k_Count);
}

// N is read only while the window is shown, so a flight that outlived the window could not be
// switched off by its own key. Closing therefore has to end it.
TEST_F(DebugMenuControllerTest, ClosingTheWindowWhileFlyingEndsTheFreeFlight) {
  EnterLevel();
  menu.Open();
  menu.Press(SDL_SCANCODE_N);
  ASSERT_TRUE(hero().NoClipMode());
  menu.Press(SDL_SCANCODE_GRAVE);
  EXPECT_FALSE(menu.shown());
  EXPECT_FALSE(hero().NoClipMode());
}

// Inside a level this key grapples the bots that are present. In the hub it writes to the save
// instead, giving every scene's record the full set of ids.
TEST_F(DebugMenuControllerTest, RightBracketOutsideALevelGivesEverySceneAllItsBots) {
  game.game()->SaveManager.NewGame(0);
  ASSERT_TRUE(game.LoadAndSettle(k_Hub));
  menu.Open();
  engine::LogCapture log;
  menu.Press(SDL_SCANCODE_RIGHTBRACKET);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "DEBUG: Get the bots!"));
  for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) {
    // Comparing whole vectors demands ascending order and no duplicates, besides the presence of
    // all eight ids.
    EXPECT_EQ(GameDataExtensionMethods::GetOrCreateLevelRecord(save(), i).ROBOT_IDS,
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "scene " << i;
  }
}

TEST_F(DebugMenuControllerTest, CommandsThatNeedASaveDoNothingWithoutOne) {
  // The title: no slot is loaded.
  ASSERT_EQ(gm().GameData(), nullptr);
  menu.Open();
  // The first four keys change the save and each logs the same refusal, hence the count of 4
  // below. K is refused for another reason, the kind of scene, and has its own line.
  const int keys[] = {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_Z,
                      SDL_SCANCODE_K};
  engine::LogCapture log;
  for (int key : keys) menu.Press(key);
  // Extra frames give a delayed death or save the chance to show before the checks.
  game.Frames(3);
  EXPECT_EQ(gm().GameData(), nullptr);
  EXPECT_TRUE(hero().health->isAlive()) << "no death outside play";
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "DEBUG: no save is loaded"), 4) << "each save command says why";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "DEBUG: Kill works only in the hub and in levels"));
  // None of the success messages may appear, so a command cannot log its refusal and then carry
  // on.
  for (const char* done : {"DEBUG: Unlock Everything!", "DEBUG: Get the bots!", "DEBUG: Get zero deaths!",
                           "DEBUG: Get random achievement", "DEBUG: All achievements"}) {
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, done)) << done;
  }
  EXPECT_FALSE(std::filesystem::exists(game.DataFile("savegamerelease0.json"))) << "nothing was written";
}

TEST_F(DebugMenuControllerTest, CheckpointKeysDoNothingOutsideTheHubAndLevels) {
  menu.Open();
  const engine::Vector3 before = hero().transform().position();
  engine::LogCapture log;
  menu.Press(SDL_SCANCODE_1);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "DEBUG: Go to checkpoint"));
  // Compared exactly, without the tolerance used in levels: the hero is inactive at the title, so
  // nothing else should move it.
  EXPECT_EQ(hero().transform().position(), before);
}

}  // namespace
