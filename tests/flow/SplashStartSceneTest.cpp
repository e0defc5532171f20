// The command line's --scene: a chosen scene is played after the normal start-up, on a new game
// in a free save slot, never over a player's game.

#include <gtest/gtest.h>

#include <string>

#include <SDL.h>

#include "engine/core/LogCapture.h"
#include "engine/ui/EventSystem.h"
#include "flow/Managers/GameManager.h"
#include "flow/SplashScreen.h"
#include "foundation/SaveManager.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedGlobals.h"

namespace {

constexpr const char* k_Gallery = "scenes/Gallery Movers.json";
constexpr const char* k_Title = "scenes/Title.json";

// Writes a game into each of the given slots while the splash screen is still showing its logo.
void HoldGamesIn(testsupport::GameHarness& game, std::initializer_list<int> slots) {
  for (int slot : slots) {
    Velmora::SaveManager writer;
    writer.NewGame(slot);
    game.Frames(3);
  }
}

class SplashStartSceneTest : public ::testing::Test {
 protected:
  testsupport::ScopedOverride<std::string> scene{Velmora::SplashScreen::startSceneOverride, k_Gallery};
};

TEST_F(SplashStartSceneTest, TheChosenSceneIsPlayedWithTheHeroOnANewGameInTheFirstSlot) {
  testsupport::GameHarness game;
  ASSERT_TRUE(game.RunUntilReal([&game] { return game.SettledIn(k_Gallery); }));
  EXPECT_EQ(game.game()->GameState, GameState::InLevel);
  ASSERT_TRUE(game.game()->hero);
  EXPECT_TRUE(game.game()->hero->gameObject().activeInHierarchy());
  EXPECT_EQ(game.game()->SaveManager.CurrentSaveSlot, 0);
}

TEST_F(SplashStartSceneTest, SlotsHoldingGamesAreSkipped) {
  testsupport::GameHarness game;
  HoldGamesIn(game, {0, 1});
  ASSERT_TRUE(game.RunUntilReal([&game] { return game.SettledIn(k_Gallery); }));
  EXPECT_EQ(game.game()->SaveManager.CurrentSaveSlot, 2);
}

TEST_F(SplashStartSceneTest, WithEverySlotInUseTheTitleFollowsAndSaysWhy) {
  engine::LogCapture log;
  testsupport::GameHarness game;
  HoldGamesIn(game, {0, 1, 2});
  ASSERT_TRUE(game.BootToTitle());
  EXPECT_TRUE(game.InScene(k_Title));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Every save slot holds a game"));
  // No new game was started over any of them.
  EXPECT_FALSE(game.game()->SaveManager.CurrentSave.has_value());
}

// Reached without the title, the keyboard must still act as one pad only: were it also a
// controller of its own, every key would count as a change of controller and drop the menu's
// selection before it could move.
TEST_F(SplashStartSceneTest, TheKeyboardAsAPadWalksThePauseMenu) {
  testsupport::GameHarness::Options options;
  options.mobile = false;
  options.keyboardAsGamepad = true;
  testsupport::GameHarness game(options);
  ASSERT_TRUE(game.RunUntilReal([&game] { return game.SettledIn(k_Gallery); }));
  game.TapKey(SDL_SCANCODE_ESCAPE);
  game.Frames(30);
  auto selected = [] {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* g = events ? events->currentSelectedGameObject() : nullptr;
    return g ? g->name : std::string("(nothing)");
  };
  const std::string first = selected();
  ASSERT_NE(first, "(nothing)") << "the pause menu should have opened with a selection";
  game.TapKey(SDL_SCANCODE_S);
  game.Frames(5);
  EXPECT_NE(selected(), first) << "one press down should move to the next entry";
  EXPECT_NE(selected(), "(nothing)");
}

}  // namespace
