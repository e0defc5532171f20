/*
 * Puts fingers down on a layout of two sticks and a menu button and checks what the widgets and
 * the player report. A touch has a finger id and a point in pixels; the region under it passes it
 * to a stick or a button, which holds it until the finger with that id is lifted or the widget is
 * switched off. Visibility and touch events change at once, while the player's axes and buttons
 * follow with the next frame, so the tests run a frame before reading them.
 */
#include "engine/input/TouchController.h"

#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/input/TouchElement.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/ScopedGlobals.h"

namespace inputtest {
namespace {
using A = InputConsts::Action;
using engine::TouchElement;

// A layout like the game's: left stick on the left half, right stick on the right half, a menu
// button in the top corner.
class TouchTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    auto& t = input_->touchController();
    left_ = &t.AddJoystick(TouchElement::LeftStickX, TouchElement::LeftStickY);
    right_ = &t.AddJoystick(TouchElement::RightStickX, TouchElement::RightStickY);
    menu_ = &t.AddButton(TouchElement::MenuButton);
    leftRegion_ = &t.AddRegion({0, 0, 960, 1080}, left_, nullptr);
    rightRegion_ = &t.AddRegion({960, 0, 960, 1080}, right_, nullptr);
    // Regions are given as x, y, width and height. This one spans 1800 to 1920 across and 0 to 120
    // down, wholly inside the right half, and it must win for a touch that both contain.
    menuRegion_ = &t.AddRegion({1800, 0, 120, 120}, nullptr, menu_);
    left_->center = {200, 900};
    left_->radius = 100;
    right_->radius = 100;
  }
  engine::TouchController& Touch() { return input_->touchController(); }

  engine::TouchJoystick* left_ = nullptr;
  engine::TouchJoystick* right_ = nullptr;
  engine::TouchButton* menu_ = nullptr;
  engine::TouchRegion* leftRegion_ = nullptr;
  engine::TouchRegion* rightRegion_ = nullptr;
  engine::TouchRegion* menuRegion_ = nullptr;
};

TEST_F(TouchTest, AFixedStickMeasuresFromItsRestingPlace) {
  // The touch is 50 px right of the centre at x 200, and with a radius of 100 that gives 50 / 100
  // = 0.5.
  Touch().TouchDown(1, 250, 900);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.5f);
  Touch().TouchMove(1, 200, 700);  // far above: clamped to length 1, up is positive
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Vertical), 1.0f);
  EXPECT_EQ(left_->center, (engine::Vector2{200, 900})) << "a fixed stick stays put";
  Touch().TouchUp(1);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Vertical), 0.0f);
  // hideWhenIdle was not set on this stick, so it stays visible after the finger has gone.
  EXPECT_TRUE(left_->visible);
}

TEST_F(TouchTest, AFloatingStickStartsWhereTheTouchStartsAndFollowsIt) {
  right_->hideWhenIdle = right_->moveToTouchPosition = right_->followTouch = true;
  right_->visible = false;
  Touch().TouchDown(7, 1500, 500);
  EXPECT_TRUE(right_->visible);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Aim_Horizontal), 0.0f) << "starts centred under the finger";
  Touch().TouchMove(7, 1800, 500);  // 300 px right with a 100 px radius: the stick is dragged
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Aim_Horizontal), 1.0f);
  // The centre trails the finger by one radius: 1800 - 100 = 1700. Measured from there the finger
  // is at the edge, which is the 1.0 read above.
  EXPECT_FLOAT_EQ(right_->center.x, 1700.0f);
  Touch().TouchUp(7);
  EXPECT_FALSE(right_->visible);
}

TEST_F(TouchTest, TwoFingersDriveTwoWidgetsAndTheTopRegionWins) {
  Touch().TouchDown(1, 300, 900);
  Touch().TouchDown(2, 1850, 50);  // inside both the right half and the menu corner
  FrameWithoutStep();
  EXPECT_TRUE(player_->GetButton(A::Pause));
  EXPECT_FALSE(right_->isPressed());
  EXPECT_GT(player_->GetAxis(A::Move_Horizontal), 0.0f);
  // Lifting finger 2 must free the button alone; finger 1 still holds the left stick.
  Touch().TouchUp(2);
  FrameWithoutStep();
  EXPECT_FALSE(player_->GetButton(A::Pause));
  EXPECT_GT(player_->GetAxis(A::Move_Horizontal), 0.0f);
}

TEST_F(TouchTest, HidingTheLayoutReleasesWhatItHolds) {
  int downs = 0, ups = 0;
  engine::Subscription d(right_->onTouchDown(), std::function<void()>([&] { ++downs; }));
  engine::Subscription u(right_->onTouchUp(), std::function<void()>([&] { ++ups; }));
  Touch().TouchDown(3, 1200, 500);
  Touch().TouchDown(4, 1850, 50);
  EXPECT_EQ(downs, 1);
  FrameWithoutStep();
  ASSERT_TRUE(player_->GetButton(A::Pause));
  // Fingers 3 and 4 are not lifted in this test, so it is switching things off that has to release
  // them.
  rightRegion_->SetActive(false);
  right_->SetActive(false);
  menu_->SetActive(false);
  // The region and the stick are both switched off, yet one touch gives one touch-up and not two.
  EXPECT_EQ(ups, 1) << "the touch-up that clears a hold flag";
  FrameWithoutStep();
  EXPECT_FALSE(player_->GetButton(A::Pause));
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Aim_Horizontal), 0.0f);
  Touch().TouchDown(5, 1200, 500);
  EXPECT_EQ(downs, 1) << "an inactive region takes no touches";
  Touch().ReleaseAll();
  EXPECT_EQ(Touch().activeTouchCount(), 0);
}

TEST_F(TouchTest, AnInvisibleButtonStillTakesTouchesThroughItsRegion) {
  menu_->visible = false;
  Touch().TouchDown(1, 1850, 50);
  FrameWithoutStep();
  EXPECT_TRUE(player_->GetButton(A::Pause));
  EXPECT_TRUE(player_->GetButton(A::UIUnpause)) << "the UI map drives the same button";
}

TEST_F(TouchTest, SdlFingerEventsArriveInScreenPixels) {
  const testsupport::ScopedScreenSize screen(1920, 1080);
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 11;
  // SDL gives finger positions as fractions of the window. 250 / 1920 times a width of 1920 comes
  // back as 250, which is 50 px right of the centre and reads 0.5. Float rounding on the way is
  // why the check allows a small difference.
  e.tfinger.x = 250.0f / 1920.0f;
  e.tfinger.y = 900.0f / 1080.0f;
  input_->HandleSdlEvent(e);
  FrameWithoutStep();
  EXPECT_NEAR(player_->GetAxis(A::Move_Horizontal), 0.5f, 1e-4f);
  e.type = SDL_FINGERUP;
  input_->HandleSdlEvent(e);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.0f);
  EXPECT_EQ(input_->touchController().hardwareTypeGuid(), engine::TouchController::TypeGuid());
  EXPECT_EQ(input_->touchController().type(), engine::ControllerType::Custom);
  EXPECT_EQ(static_cast<int>(input_->touchController().type()), 20);
}

}  // namespace
}  // namespace inputtest
