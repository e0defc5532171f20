/*
 * Drives the touch layout, built from its template in an engine without a game, and reads the
 * result through player 0's actions. The tests hand pixel positions straight to the touch
 * controller and run a frame, which has to come between a touch and the check of its effect on an
 * axis or a button. They go through the two control modes, fixed and floating sticks, a changed
 * screen size, and touches still held when the layout is hidden or destroyed. The last test builds
 * incomplete controls and expects logged errors while the engine keeps running.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButtonComponent.h"
#include "engine/input/TouchJoystickComponent.h"
#include "engine/input/TouchRegionComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "foundation/Util/InputConsts.h"
#include "services/TouchUIController.h"
#include "tests/support/ScopedGlobals.h"

namespace {
using A = InputConsts::Action;
using Velmora::TouchControllerMode;
using Velmora::TouchUIController;

// The shipped touch layout under a canvas like the UI manager's main one, with input and UI
// but no game: the sticks and the button are read through player 0's actions.
class TouchLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the UI and input systems are installed on the engine, and the canvas must
    // exist before the layout can become its child.
    engine_ = std::make_unique<engine::Engine>();
    engine::UISystem::Install(*engine_);
    engine::InputSystem::Options options;
    options.keyboardAsGamepad = false;
    options.mouseAsTouch = false;
    input_ = &engine::InputSystem::Install(*engine_, options);
    player_ = input_->GetPlayer(InputConsts::Player::Player0);
    engine::GameObject* canvas = engine::World::CreateGameObject("MainCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* layout =
        engine::World::Instantiate(engine::Template::Load("templates/UI/TouchControls.json"), canvas);
    ASSERT_NE(layout, nullptr);
    touch_ = layout->GetComponent<TouchUIController>();
    ASSERT_NE(touch_, nullptr);
    ASSERT_TRUE(touch_->leftJoystick && touch_->rightJoystick && touch_->menuButton);
    Frame();
  }
  // The raw pointers below refer to things set up on this engine, so they must not be used after
  // it is gone.
  void TearDown() override { engine_.reset(); }

  void Frame() { engine_->Frame(0.005); }
  engine::TouchController& Fingers() { return input_->touchController(); }
  engine::TouchJoystickComponent& Stick(bool left) {
    return left ? *touch_->leftJoystick : *touch_->rightJoystick;
  }
  // Reads the graphic's enabled flag, not what reaches the screen. A stick without a base counts
  // as not drawn; one with a base must have a Graphic on the same object.
  static bool Drawn(const engine::TouchJoystickComponent& stick) {
    return stick.base && stick.base->gameObject().GetComponent<engine::Graphic>()->enabled();
  }

  // A 1920 x 1080 screen for the test, whatever a test changes it to; the old one afterwards.
  testsupport::ScopedScreenSize screen_{1920, 1080};
  std::unique_ptr<engine::Engine> engine_;
  engine::InputSystem* input_ = nullptr;
  engine::InputPlayer* player_ = nullptr;
  TouchUIController* touch_ = nullptr;
};

TEST_F(TouchLayoutTest, EachLayoutShowsItsControlsAndTakesTouchesWhereItShould) {
  struct Case {
    TouchControllerMode mode;
    bool sticks;
    bool buttonVisible;
    engine::Vector2 pauseTouch;  // a touch that presses the menu button in this layout
  };
  // The first case turns the sticks off and the second turns them on again, so the way back from
  // the full-screen button is tested too.
  const Case cases[] = {
      {TouchControllerMode::FullScreenButton, false, false, {400, 500}},
      {TouchControllerMode::Default, true, true, {1820, 90}},  // the corner button, over the right region
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    touch_->SetTouchControlMode(c.mode);
    Frame();
    EXPECT_EQ(touch_->Mode(), c.mode);
    EXPECT_TRUE(touch_->menuButton->gameObject().activeSelf());
    EXPECT_EQ(touch_->menuButton->visible, c.buttonVisible);
    EXPECT_EQ(touch_->menuButton->gameObject().GetComponent<engine::Graphic>()->enabled(), c.buttonVisible);
    // The full-screen region is on exactly when the sticks are off, which is why a touch at 400,
    // 500, far from the corner, can pause in that mode.
    EXPECT_EQ(touch_->menuButtonRegion->gameObject().activeSelf(), !c.sticks);
    EXPECT_EQ(touch_->leftJoystick->gameObject().activeSelf(), c.sticks);
    EXPECT_EQ(touch_->rightJoystick->gameObject().activeSelf(), c.sticks);
    EXPECT_EQ(touch_->leftJoystickRegion->gameObject().activeSelf(), c.sticks);
    EXPECT_EQ(touch_->rightJoystickRegion->gameObject().activeSelf(), c.sticks);

    Fingers().TouchDown(1, c.pauseTouch.x, c.pauseTouch.y);
    Frame();
    EXPECT_TRUE(player_->GetButton(A::Pause));
    // The button has to win a touch that it shares with the right stick's region; if both took it,
    // pausing would also aim.
    EXPECT_FALSE(touch_->leftJoystick->isPressed() || touch_->rightJoystick->isPressed());
    Fingers().TouchUp(1);
    Frame();
    EXPECT_FALSE(player_->GetButton(A::Pause));
  }
}

TEST_F(TouchLayoutTest, AFixedStickSitsAtItsPlaceAndAFloatingOneHidesUntilTouched) {
  struct Case {
    bool left;
    engine::Vector2 fixedPlace;  // from the anchor, canvas units
    engine::Vector2 restOnScreen;
    engine::Vector2 farTouch;  // inside the stick's half, away from where it rests
    int xAction;
    engine::Vector2 otherPlace;  // from the anchor, canvas units
    float anchorX;               // screen pixels
  };
  // A rest place in pixels is the anchor plus the fixed place, with y counted from the top: the
  // left stick is at 0 + 200 and 1080 - 120 = 960, the right one at 1920 - 200 = 1720.
  const Case cases[] = {
      {true, {200, 120}, {200, 960}, {600, 500}, A::Move_Horizontal, {300, 300}, 0},
      {false, {-200, 120}, {1720, 960}, {1300, 500}, A::Aim_Horizontal, {-300, 300}, 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left ? "left" : "right");
    engine::TouchJoystickComponent& stick = Stick(c.left);
    auto* rect = stick.gameObject().GetComponent<engine::RectTransform>();
    // Moves the stick off its place first, so the position checked below must have been set by the
    // call.
    rect->anchoredPosition = {0, 0};

    touch_->SetTouchJoystickFixed(c.left, true);
    EXPECT_EQ(rect->anchoredPosition, c.fixedPlace);
    EXPECT_TRUE(touch_->joystickFixed(c.left));
    Frame();
    EXPECT_TRUE(stick.visible());
    EXPECT_TRUE(Drawn(stick)) << "shown while idle";
    EXPECT_EQ(stick.joystick()->center, c.restOnScreen);
    // Half a radius to the right of its rest place reads half; a far touch does not move it.
    Fingers().TouchDown(1, c.restOnScreen.x + 50, c.restOnScreen.y);
    Frame();
    EXPECT_NEAR(player_->GetAxis(c.xAction), 0.5f, 1e-4f);
    Fingers().TouchUp(1);
    Fingers().TouchDown(1, c.farTouch.x, c.farTouch.y);
    Frame();
    EXPECT_EQ(stick.joystick()->center, c.restOnScreen);
    Fingers().TouchUp(1);
    Frame();
    EXPECT_TRUE(Drawn(stick));

    // Fixing a stick overwrites its position but floating does not, so a place other than the
    // fixed one is needed to see the difference.
    rect->anchoredPosition = c.otherPlace;
    touch_->SetTouchJoystickFixed(c.left, false);
    EXPECT_EQ(rect->anchoredPosition, c.otherPlace) << "floating keeps the place";
    EXPECT_FALSE(touch_->joystickFixed(c.left));
    Frame();
    EXPECT_FALSE(stick.visible());
    EXPECT_FALSE(Drawn(stick)) << "hidden while idle";
    // It starts under the finger, shows, and is dragged along past its radius.
    Fingers().TouchDown(2, c.farTouch.x, c.farTouch.y);
    Frame();
    EXPECT_TRUE(Drawn(stick));
    // A floating stick takes its centre from the touch, so first contact reads zero however far it
    // is from the rest place.
    EXPECT_FLOAT_EQ(player_->GetAxis(c.xAction), 0.0f);
    // The finger moves 300 with a radius of 100, so the axis is full and the centre is pulled
    // along until it trails by one radius: on the left 600 + 300 - 100 = 800, which is farTouch.x
    // + 200.
    Fingers().TouchMove(2, c.farTouch.x + 300, c.farTouch.y);
    Frame();
    EXPECT_FLOAT_EQ(player_->GetAxis(c.xAction), 1.0f);
    EXPECT_FLOAT_EQ(stick.joystick()->center.x, c.farTouch.x + 200);
    // The base is placed relative to the stick's own position, so that is taken off the centre.
    // One canvas unit is one pixel here: on the left 800 - (0 + 300) = 500, on the right 1500 -
    // (1920 - 300) = -120.
    EXPECT_NEAR(stick.base->anchoredPosition.x, c.farTouch.x + 200 - (c.anchorX + c.otherPlace.x), 1e-3f)
        << "the base is drawn where the touch took the stick";
    Fingers().TouchUp(2);
    Frame();
    EXPECT_FALSE(Drawn(stick));
    EXPECT_FLOAT_EQ(player_->GetAxis(c.xAction), 0.0f);
  }
}

TEST_F(TouchLayoutTest, TheSticksFollowTheScreenSize) {
  // SetUp has already run a frame at 1920 x 1080, so this tests a size change under a live layout.
  // The frame after it lets the sticks take up their new places.
  engine::Screen::SetSize(960, 540);  // half the reference: half a pixel per canvas unit
  Frame();
  engine::TouchJoystickComponent& left = Stick(true);
  // The fixed place of 200 by 120 units is halved: 200 * 0.5 = 100 across and 540 - 120 * 0.5 =
  // 480 down.
  EXPECT_EQ(left.joystick()->center, (engine::Vector2{100, 480}));
  Fingers().TouchDown(1, 125, 480);  // a quarter of the 100-unit radius in pixels is half of it
  Frame();
  EXPECT_NEAR(player_->GetAxis(A::Move_Horizontal), 0.5f, 1e-4f);
  Fingers().TouchUp(1);
  // The full-size spot 1820, 90 scales to 910, 45, so this touch lands close to it.
  Fingers().TouchDown(2, 900, 50);  // the corner button at its new place
  Frame();
  EXPECT_TRUE(player_->GetButton(A::Pause));
}

// Hiding the layout lets go of everything it holds, with the touch-up of the held aim stick.
TEST_F(TouchLayoutTest, HidingTheLayoutReleasesEveryStickAndButton) {
  int ups = 0;
  // The callback writes to ups, which is declared first so that it outlives the subscription.
  engine::Subscription up(touch_->rightJoystick->onTouchUp(), std::function<void()>([&] { ++ups; }));
  Fingers().TouchDown(1, 300, 960);
  Fingers().TouchDown(2, 1500, 500);
  // The aim stick starts under finger 2 and reads zero until the finger moves. Finger 1 needs no
  // move, as x 300 is already right of the fixed move stick's centre at 200.
  Fingers().TouchMove(2, 1600, 500);
  Fingers().TouchDown(3, 1820, 90);
  Frame();
  ASSERT_GT(player_->GetAxis(A::Move_Horizontal), 0.0f);
  ASSERT_GT(player_->GetAxis(A::Aim_Horizontal), 0.0f);
  ASSERT_TRUE(player_->GetButton(A::Pause));

  touch_->gameObject().SetActive(false);
  // Checked before another frame runs: the touch-up has to come from SetActive itself, and just
  // once.
  EXPECT_EQ(ups, 1);
  Frame();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.0f);
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Aim_Horizontal), 0.0f);
  EXPECT_FALSE(player_->GetButton(A::Pause));

  // Shown again, the fingers still down drive nothing; a new touch does.
  touch_->gameObject().SetActive(true);
  // At x 400 finger 1 would read a full 1 if it still held the stick, so the zero below shows that
  // the hold was really dropped.
  Fingers().TouchMove(1, 400, 960);
  Frame();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.0f);
  EXPECT_FALSE(player_->GetButton(A::Pause));
  Fingers().TouchDown(4, 300, 960);
  Frame();
  EXPECT_GT(player_->GetAxis(A::Move_Horizontal), 0.0f);
}

TEST_F(TouchLayoutTest, DestroyingTheLayoutWhileHeldLeavesNoTouchBehind) {
  Fingers().TouchDown(1, 300, 960);
  Fingers().TouchDown(2, 1820, 90);
  Frame();
  ASSERT_TRUE(player_->GetButton(A::Pause));
  engine::World::Destroy(&touch_->gameObject());
  Frame();  // the destroy happens at the end of this frame
  Frame();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.0f);
  EXPECT_FALSE(player_->GetButton(A::Pause));
  // Finger 1 is still down and finger 2 lifts only now. Events for touches that the destroyed
  // controls once held must still be accepted, with no stick or button left to receive them.
  Fingers().TouchMove(1, 400, 960);
  Fingers().TouchUp(2);
  Fingers().TouchDown(3, 1820, 90);
  Fingers().TouchDown(4, 300, 960);
  Frame();
  EXPECT_FALSE(player_->GetButton(A::Pause)) << "no region of the layout is left";
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.0f);
}

TEST_F(TouchLayoutTest, ALayoutWithoutItsSticksLogsAndKeepsGoing) {
  engine::LogCapture log;
  engine::GameObject* broken = engine::World::CreateGameObject("BrokenTouchControls");
  broken->AddComponent<engine::RectTransform>();
  auto* controller = broken->AddComponent<TouchUIController>();
  // Adding the controller to an object without children is enough to log the error, and the
  // message carries the object's name so the broken layout can be found.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BrokenTouchControls"));
  controller->SetTouchJoystickFixed(true, true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "child 0 is not a touch stick"));
  controller->SetTouchControlMode(TouchControllerMode::FullScreenButton);
  // The full-screen mode was not taken on, as the controls it would switch are not there.
  EXPECT_EQ(controller->Mode(), TouchControllerMode::Default);

  auto* region = broken->AddComponent<engine::TouchRegionComponent>();
  // The component stays on the object but makes no region when it has no stick or button to serve.
  EXPECT_EQ(region->region(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "names no working touch stick or button"));
  engine::GameObject* typo = engine::World::CreateGameObject("TypoStick");
  // The object is inactive while the wrong name is filled in, because the name is checked when the
  // stick becomes active. On an active object that would happen before xElement was set.
  typo->SetActive(false);
  auto* stick = typo->AddComponent<engine::TouchJoystickComponent>();
  stick->xElement = "Left Stik X";
  typo->SetActive(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no element \"Left Stik X\""));
  // The incomplete controls are still in the world here, and a frame has to get through with them.
  Frame();
}

}  // namespace
