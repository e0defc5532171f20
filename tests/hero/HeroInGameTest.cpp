#include <gtest/gtest.h>

#include <string>

#include "engine/core/BuildSettings.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "flow/Managers/GameManager.h"
#include "hero/Attributes/AttackReciever.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"
#include "ui/InputDeviceKind.h"
#include "ui/UIManager.h"

namespace {

// A level of the build: the plain first-steps level when there is one, else the first level.
std::string Level() {
  for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) {
    if (engine::BuildSettings::SceneName(i).find("01.02 ") != std::string::npos) {
      return engine::BuildSettings::ScenePath(i);
    }
  }
  return engine::BuildSettings::ScenePath(4);
}

}  // namespace

// The hero in the running game: its death starts the game manager's death routine, which
// brings it back at the checkpoint.
TEST(HeroInGame, DeathRunsTheGameManagersDeathAndTheRespawnBringsTheHeroBack) {
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToTitle());
  game.game()->SaveManager.NewGame(0);
  const std::string level = Level();
  ASSERT_TRUE(game.LoadAndSettle(level));
  Hero* hero = game.game()->hero.get();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(hero->gameObject().activeInHierarchy());
  game.RunFor(0.5);
  const int deaths = game.game()->DeathCount;
  hero->health->Hurt(hero->health->currentHealth());
  EXPECT_EQ(game.game()->DeathCount, deaths + 1);
  EXPECT_FALSE(hero->attackReciever->enabled());
  ASSERT_TRUE(game.RunUntil([&] { return hero->health->isAlive(); }, 600));
  EXPECT_TRUE(hero->attackReciever->enabled());
  EXPECT_TRUE(game.RunUntil([&] { return game.SettledIn(level); }, 600));
}

// With the keyboard and mouse the aim points from the grapple point to the mouse.
TEST(HeroInGame, TheMouseAimsForTheKeyboardAndMouseOnly) {
  testsupport::GameHarness::Options options;
  options.mobile = false;
  testsupport::GameHarness game(options);
  ASSERT_TRUE(game.BootToTitle());
  game.game()->SaveManager.NewGame(0);
  const std::string level = Level();
  ASSERT_TRUE(game.LoadAndSettle(level));
  Hero* hero = game.game()->hero.get();
  ASSERT_NE(hero, nullptr);
  game.RunFor(0.5);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const auto aimAt = [&](engine::Vector2 offset) {
    const engine::Vector2 from = hero->GetStaticGrapplePoint();
    const engine::Vector3 screen = camera->WorldToScreenPoint({from.x + offset.x, from.y + offset.y, 0.0f});
    game.input().mouse().SetPosition(screen.x, static_cast<float>(engine::Screen::height()) - screen.y);
    game.Frames(3);  // at least one physics step reads it
    return hero->inputData.aimAxis;
  };
  game.ui()->CurrentControllerType = InputDeviceKind::Keyboard;
  engine::Vector2 aim = aimAt({0.0f, 3.0f});
  EXPECT_NEAR(aim.x, 0.0f, 0.05f);
  EXPECT_NEAR(aim.y, 1.0f, 0.05f);
  aim = aimAt({-4.0f, 0.0f});
  EXPECT_NEAR(aim.x, -1.0f, 0.05f);
  EXPECT_NEAR(aim.y, 0.0f, 0.05f);
  game.ui()->CurrentControllerType = InputDeviceKind::Joystick;
  aim = aimAt({0.0f, 3.0f});
  EXPECT_EQ(aim, (engine::Vector2{}));
}

// The hook's press follows the UI's controller kind: on the phone build every controller plays by
// the touch rules (pushing the aim stick out of rest throws; the hook button does nothing), while
// on the desktop the pad keeps its kind and its hook button throws.
TEST(HeroInGame, TheHookPressFollowsTheTouchRulesOnThePhoneBuildOnly) {
  struct Case {
    bool mobile;
    int throwsByButton;
    int throwsByStick;
  };
  for (const Case c : {Case{true, 0, 1}, Case{false, 1, 0}}) {
    SCOPED_TRACE(c.mobile ? "phone build" : "desktop");
    testsupport::GameHarness::Options options;
    options.mobile = c.mobile;
    testsupport::GameHarness game(options);
    game.Pad();
    ASSERT_TRUE(game.BootToTitle());
    game.game()->SaveManager.NewGame(0);
    ASSERT_TRUE(game.LoadAndSettle(Level()));
    game.RunFor(0.5);
    EXPECT_EQ(game.ui()->IsUsingTouchController(), c.mobile);
    GameManager& gm = *game.game();

    int before = gm.GrappleCount;
    game.HoldPad(engine::GamepadElement::ButtonSouth, true);
    game.Frames(3);
    game.HoldPad(engine::GamepadElement::ButtonSouth, false);
    game.RunFor(1.0);
    EXPECT_EQ(gm.GrappleCount - before, c.throwsByButton) << "the hook button";

    before = gm.GrappleCount;
    game.Pad().SetAxis(engine::GamepadElement::RightStickY, 1.0f);
    game.Frames(3);
    game.Pad().SetAxis(engine::GamepadElement::RightStickY, 0.0f);
    game.RunFor(1.0);
    EXPECT_EQ(gm.GrappleCount - before, c.throwsByStick) << "the aim stick pushed out of rest";
  }
}
