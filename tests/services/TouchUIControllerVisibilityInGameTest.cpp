/*
 * Boots the whole game in a harness and checks when the on-screen touch controls are active and
 * how their two sticks are set up. The first test walks one game through title, level, pause and
 * back to the title, watching the same control object, so its steps cannot be reordered. The
 * second writes a settings file before the game is built, waits until the settings are loaded and
 * reads the result off the stick components.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/BuildSettings.h"
#include "engine/files/Files.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/TouchJoystickComponent.h"
#include "engine/ui/RectTransform.h"
#include "flow/Managers/GameManager.h"
#include "services/TouchControllerMode.h"
#include "services/TouchUIController.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedTestDirectory.h"
#include "ui/UIManager.h"

namespace {

using Velmora::TouchControllerMode;
using Velmora::TouchUIController;

// Finds the level by part of its scene name, so its place in the build list does not matter; the
// space after 01.02 keeps a longer number such as 01.021 from matching. Scene 4 is the fallback
// when no name matches.
std::string Level() {
  for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) {
    if (engine::BuildSettings::SceneName(i).find("01.02 ") != std::string::npos)
      return engine::BuildSettings::ScenePath(i);
  }
  return engine::BuildSettings::ScenePath(4);
}

// The argument true lets the search reach inactive objects, which the tests need because the
// controls are inactive at the title. Gives null while there is no UI.
TouchUIController* Layout(testsupport::GameHarness& game) {
  return game.ui() ? game.ui()->mainCanvasObject()->GetComponentInChildren<TouchUIController>(true) : nullptr;
}

TEST(TouchControlsInTheGame, ShowOnlyInPlayHideWhilePausedAndComeBackWithAControllerChange) {
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToTitle());
  TouchUIController* touch = Layout(game);
  ASSERT_NE(touch, nullptr);
  EXPECT_FALSE(touch->gameObject().activeSelf()) << "never on the title";
  game.Pad();
  game.Frame();
  EXPECT_EQ(game.ui()->CurrentControllerType, InputDeviceKind::Touch);
  EXPECT_FALSE(touch->gameObject().activeSelf()) << "a pad connected at the title does not bring them into a menu scene";

  game.game()->SaveManager.NewGame(0);
  ASSERT_TRUE(game.LoadAndSettle(Level()));
  game.Frames(2);
  EXPECT_TRUE(touch->gameObject().activeSelf());
  EXPECT_EQ(touch->Mode(), TouchControllerMode::Default);

  game.game()->TogglePause(true);
  game.Frame();
  EXPECT_FALSE(touch->gameObject().activeSelf()) << "hidden by the pause";
  // The tap makes the pad the last active controller, and that change alone shows the controls
  // while the pause still holds.
  game.TapPad(engine::GamepadElement::LeftShoulder);
  EXPECT_EQ(game.input().lastActiveController(), &game.Pad());
  EXPECT_TRUE(touch->gameObject().activeSelf()) << "a change of controller shows them again, paused or not";
  game.game()->TogglePause(false);
  game.Frame();
  EXPECT_TRUE(touch->gameObject().activeSelf());

  ASSERT_TRUE(game.LoadAndSettle(game.game()->startScreenScene.scenePath));
  EXPECT_FALSE(touch->gameObject().activeSelf()) << "gone again back in the menus";
  // The same kind of change that showed the controls during the pause must do nothing in a menu
  // scene.
  engine::Joystick& second = game.input().AddVirtualJoystick("Second Pad");
  second.SetButton(engine::GamepadElement::LeftShoulder, true);
  game.Frame();
  EXPECT_EQ(game.input().lastActiveController(), &second);
  EXPECT_FALSE(touch->gameObject().activeSelf());
}

TEST(TouchControlsInTheGame, TheStoredStickChoicesAreAppliedAtStart) {
  testsupport::ScopedTestDirectory dir("velmora-touch-settings");
  const std::string data = (dir.path() / "files").string();
  ASSERT_TRUE(engine::Files::CreateDirectories(data));
  // Must be on disk before the harness is built on this directory, because the settings are read
  // during the start.
  ASSERT_TRUE(engine::Files::WriteAtomic(data + "/settings.json", R"({"LeftJoystickFixed": false, "RightJoystickFixed": true})"));

  testsupport::GameHarness::Options options;
  options.dataDir = dir.path() / "files";
  testsupport::GameHarness game(options);
  ASSERT_TRUE(game.BootToTitle());
  ASSERT_TRUE(game.RunUntil([&] { return game.game()->SaveManager.CurrentSettings.has_value(); }));
  TouchUIController* touch = Layout(game);
  ASSERT_NE(touch, nullptr);
  // True asks for the left stick and false for the right one, which are child 0 and child 1 below.
  EXPECT_FALSE(touch->joystickFixed(true));
  EXPECT_TRUE(touch->joystickFixed(false));
  auto* right = touch->transform().GetChild(1)->gameObject().GetComponent<engine::TouchJoystickComponent>();
  ASSERT_NE(right, nullptr);
  EXPECT_FALSE(right->hideWhenIdle);
  EXPECT_EQ(right->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition, (engine::Vector2{-200, 120}));
  auto* left = touch->transform().GetChild(0)->gameObject().GetComponent<engine::TouchJoystickComponent>();
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(left->hideWhenIdle);
  EXPECT_TRUE(left->moveToTouchPosition);
}

}  // namespace
