/*
 * Plays a level with the touch controls and checks that SDL mouse and finger events reach the
 * hero's input snapshot, and that touch alone can pause and resume. The fixture boots the game
 * with the mouse standing in for a finger, starts a new save, loads a level and finds the hero and
 * the touch layout. The tests then send events and run frames before they look at the snapshot,
 * since input is taken up as frames run.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/BuildSettings.h"
#include "engine/core/Screen.h"
#include "engine/ui/UISystem.h"
#include "flow/Managers/GameManager.h"
#include "hero/Hero.h"
#include "hero/InputData.h"
#include "services/TouchUIController.h"
#include "tests/support/GameHarness.h"
#include "ui/UIManager.h"
#include "tests/support/ScopedGlobals.h"

namespace {

// Searching by name keeps the choice independent of the build order. If no scene name matches, the
// scene at index 4 is used.
std::string Level() {
  for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) {
    if (engine::BuildSettings::SceneName(i).find("01.02 ") != std::string::npos)
      return engine::BuildSettings::ScenePath(i);
  }
  return engine::BuildSettings::ScenePath(4);
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    // Motion and button events use different members of the SDL_Event union, so the position must
    // go into the one that fits the type. The button mask marks the motion as a drag with the left
    // button held.
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event Finger(Uint32 type, long long id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  // SDL gives finger positions as fractions of the window from 0 to 1, while the tests think in
  // pixels: on a screen 1920 wide, x 1500 becomes 0.78125.
  e.tfinger.x = x / static_cast<float>(engine::Screen::width());
  e.tfinger.y = y / static_cast<float>(engine::Screen::height());
  return e;
}

// A level of the phone build played with the mouse as a finger and a real touch, from SDL's
// events to the hero's input snapshot.
class TouchControlsInLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The snapshot asks the UI manager whether the touch controls are in use.
    touchHook_.emplace(InputData::Hooks::Installed().isUsingTouchController, [] {
      // The hook is in place before the game is built, so it has to cope with there being no UI
      // manager yet.
      return UIManager::instance && UIManager::instance->IsUsingTouchController();
    });
    testsupport::GameHarness::Options options;
    options.mouseAsTouch = true;
    game_ = std::make_unique<testsupport::GameHarness>(options);
    ASSERT_TRUE(game_->BootToTitle());
    game_->game()->SaveManager.NewGame(0);
    ASSERT_TRUE(game_->LoadAndSettle(Level()));
    hero_ = game_->game()->hero.get();
    ASSERT_NE(hero_, nullptr);
    touch_ = game_->ui()->mainCanvasObject()->GetComponentInChildren<Velmora::TouchUIController>(true);
    ASSERT_NE(touch_, nullptr);
    ASSERT_TRUE(touch_->gameObject().activeInHierarchy()) << "the touch controls show in a level";
    game_->Frames(2);
  }
  void TearDown() override {
    // The game goes before the hook, so that the hook stays in place for as long as the game can
    // ask it.
    game_.reset();
    touchHook_.reset();
  }
  void Send(const SDL_Event& e) { game_->input().HandleSdlEvent(e); }

  std::optional<testsupport::ScopedOverride<std::function<bool()>>> touchHook_;
  std::unique_ptr<testsupport::GameHarness> game_;
  Hero* hero_ = nullptr;
  Velmora::TouchUIController* touch_ = nullptr;
};

TEST_F(TouchControlsInLevel, AMouseFingerOnTheLeftHalfMovesTheHero) {
  auto drawn = [](const std::string& name) {
    for (const engine::UIDrawItem& item : engine::UISystem::Get()->drawItems()) {
      if (item.objectName == name && !item.texture.empty()) return true;
    }
    return false;
  };
  EXPECT_TRUE(drawn("Base")) << "the fixed move stick shows while idle";
  EXPECT_TRUE(drawn("MenuButton"));
  // The left stick is fixed by the default settings, resting 200 by 120 units from the corner.
  const float startX = hero_->transform().position().x;
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 300, 960));
  // On a 1920 x 1080 screen the stick rests at 200, 960. The drag ends 250 pixels to the right of
  // that, past the stick's 100-unit radius, so the axis reads its full 1.
  Send(Mouse(SDL_MOUSEMOTION, 450, 960));
  game_->Frames(3);
  EXPECT_FLOAT_EQ(hero_->inputData.moveAxis.x, 1.0f);
  game_->RunFor(0.5);
  EXPECT_GT(hero_->transform().position().x, startX + 0.5f) << "the hero ran right";
  Send(Mouse(SDL_MOUSEBUTTONUP, 450, 960));
  game_->Frames(3);
  EXPECT_FLOAT_EQ(hero_->inputData.moveAxis.x, 0.0f);
}

TEST_F(TouchControlsInLevel, HoldingTheAimStickHoldsTheHookUntilTheTouchEnds) {
  Send(Finger(SDL_FINGERDOWN, 5, 1500, 600));
  // The last entry brings the finger back to where it went down. The hook must stay held there
  // too, because the hold follows the touch and not how far the stick is pushed.
  const engine::Vector2 directions[] = {{200, 0}, {0, -200}, {-200, 0}, {0, 200}, {0, 0}};
  for (const engine::Vector2& d : directions) {
    Send(Finger(SDL_FINGERMOTION, 5, 1500 + d.x, 600 + d.y));
    game_->Frames(3);
    EXPECT_TRUE(hero_->inputData.HoldNormalAttack) << "towards " << d.x << ", " << d.y;
  }
  Send(Finger(SDL_FINGERUP, 5, 1500, 600));
  game_->Frames(3);
  EXPECT_FALSE(hero_->inputData.HoldNormalAttack);

  // Held again, then a second finger on the menu button pauses: hiding the controls lets go.
  Send(Finger(SDL_FINGERDOWN, 6, 1500, 600));
  game_->Frames(3);
  ASSERT_TRUE(hero_->inputData.HoldNormalAttack);
  Send(Finger(SDL_FINGERDOWN, 7, 1820, 90));
  ASSERT_TRUE(game_->RunUntil([&] { return game_->game()->GameIsPaused; }, 30));
  EXPECT_FALSE(touch_->gameObject().activeSelf());
  EXPECT_FALSE(hero_->inputData.HoldNormalAttack);
  // Finger 7 lifts during the pause but finger 6 stays down, so its later move tests that a touch
  // let go by hiding is not picked up again.
  Send(Finger(SDL_FINGERUP, 7, 1820, 90));
  game_->game()->TogglePause(false);
  Send(Finger(SDL_FINGERMOTION, 6, 1700, 600));
  game_->Frames(3);
  EXPECT_FALSE(hero_->inputData.HoldNormalAttack) << "the finger down through the pause drives nothing";
}

TEST_F(TouchControlsInLevel, ATouchOnlyPlayerPausesWithTheMenuButtonAndResumesWithATapOnTheOverlay) {
  Send(Finger(SDL_FINGERDOWN, 7, 1820, 90));
  // No frame runs between down and up, so the button has to register a press that is already over
  // when the next frame comes.
  Send(Finger(SDL_FINGERUP, 7, 1820, 90));
  ASSERT_TRUE(game_->RunUntil([&] { return game_->game()->GameIsPaused; }, 30));
  game_->RunFor(0.3);

  // A quick tap anywhere on the dimmed overlay, down and up between two frames.
  Send(Finger(SDL_FINGERDOWN, 8, 960, 700));
  Send(Finger(SDL_FINGERUP, 8, 960, 700));
  EXPECT_TRUE(game_->RunUntil([&] { return !game_->game()->GameIsPaused; }, 30)) << "the tap resumes";
  game_->RunFor(0.3);
  EXPECT_TRUE(touch_->gameObject().activeSelf()) << "the touch controls come back";

}

}  // namespace
