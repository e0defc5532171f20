/*
 * Feeds raw device values through the player's maps and checks what the actions read. A raw change
 * reaches the actions when a frame runs, so tests set values, run a frame and then read. The
 * player answers from two views: code outside a fixed step sees changes from frame to frame, while
 * code inside one, reached here through the probe's onStep callback, sees changes from step to
 * step. The remaining tests cover switching maps and devices off, replacing maps and tracking the
 * last active controller.
 */
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/GamepadElement.h"
#include "engine/input/MouseElement.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/CaseNames.h"

namespace inputtest {
namespace {
using A = InputConsts::Action;
using engine::GamepadElement;

// The raw value is what the device reports, and the expected value is what the action's axis reads
// after the default map has applied its dead zone and direction.
struct ReadCase {
  const char* name;
  engine::ControllerType controller;
  int element;
  float raw;
  int action;
  float expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class InputPlayerReads : public InputTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(InputPlayerReads, ElementDrivesActionThroughDefaultMap) {
  const ReadCase& c = GetParam();
  // The shared base type lets one SetRawValue call serve all four kinds of device. The joystick
  // has to be added first; the other three are already there.
  engine::Controller* controller = nullptr;
  if (c.controller == engine::ControllerType::Joystick) controller = &input_->AddVirtualJoystick("Test Pad");
  else if (c.controller == engine::ControllerType::Keyboard) controller = &input_->keyboard();
  else if (c.controller == engine::ControllerType::Mouse) controller = &input_->mouse();
  else controller = &input_->touchController();
  controller->SetRawValue(c.element, c.raw);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(c.action), c.expected) << c.name;
  // A button is expected to be down for a value on either side of zero: the stick at -0.6 presses
  // its action just as a key at 1.0 does.
  EXPECT_EQ(player_->GetButton(c.action), c.expected != 0.0f) << c.name;
}

// Values beyond the dead zone come through unscaled, 0.8 in and 0.8 out, while 0.05 reads as 0.
// The d-pad's left and the A key report a raw 1.0 but are bound to the negative side, so the
// action reads -1.0.
INSTANTIATE_TEST_SUITE_P(
    Maps, InputPlayerReads,
    ::testing::Values(ReadCase{"the stick moves across", engine::ControllerType::Joystick, GamepadElement::LeftStickX, 0.8f, A::Move_Horizontal, 0.8f},
                      ReadCase{"the stick moves up and down", engine::ControllerType::Joystick, GamepadElement::LeftStickY, -0.6f, A::Move_Vertical, -0.6f},
                      ReadCase{"the stick in its dead zone is still", engine::ControllerType::Joystick, GamepadElement::LeftStickX, 0.05f, A::Move_Horizontal, 0.0f},
                      ReadCase{"the d-pad moves left", engine::ControllerType::Joystick, GamepadElement::DPadLeft, 1.0f, A::Move_Horizontal, -1.0f},
                      ReadCase{"the right stick aims", engine::ControllerType::Joystick, GamepadElement::RightStickX, -0.5f, A::Aim_Horizontal, -0.5f},
                      ReadCase{"the pad A hooks", engine::ControllerType::Joystick, GamepadElement::ButtonSouth, 1.0f, A::Hook, 1.0f},
                      ReadCase{"the pad start pauses", engine::ControllerType::Joystick, GamepadElement::Start, 1.0f, A::Pause, 1.0f},
                      ReadCase{"the key A moves left", engine::ControllerType::Keyboard, SDL_SCANCODE_A, 1.0f, A::Move_Horizontal, -1.0f},
                      ReadCase{"the key W moves up", engine::ControllerType::Keyboard, SDL_SCANCODE_W, 1.0f, A::Move_Vertical, 1.0f},
                      ReadCase{"the key R resets", engine::ControllerType::Keyboard, SDL_SCANCODE_R, 1.0f, A::Quick_Reset, 1.0f},
                      ReadCase{"the key escape unpauses", engine::ControllerType::Keyboard, SDL_SCANCODE_ESCAPE, 1.0f, A::UIUnpause, 1.0f},
                      ReadCase{"the mouse button hooks", engine::ControllerType::Mouse, engine::MouseElement::LeftButton, 1.0f, A::Hook, 1.0f},
                      ReadCase{"the touch menu pauses", engine::ControllerType::Custom, 4, 1.0f, A::Pause, 1.0f}),
    testsupport::NameOfCase{});

// A contributes -1 and D contributes +1, and the sum is 0. An action id that does not exist reads
// as zero or false instead of failing.
TEST_F(InputTest, OppositeKeysCancelAndUnknownActionsReadZero) {
  input_->keyboard().SetKey(SDL_SCANCODE_A, true);
  input_->keyboard().SetKey(SDL_SCANCODE_D, true);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.0f);
  EXPECT_FLOAT_EQ(player_->GetAxis(999), 0.0f);
  EXPECT_FALSE(player_->GetButtonDown(999));
}

// The left stick drives both Move_Horizontal and UIHorizontal, so one raw value shows that a
// category can be off while another still reads it.
TEST_F(InputTest, CategoriesSwitchOffAndOn) {
  auto& pad = input_->AddVirtualJoystick("Test Pad");
  pad.SetAxis(GamepadElement::LeftStickX, 1.0f);
  player_->SetMapsEnabled(false, InputConsts::Category::Default);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.0f);
  EXPECT_FLOAT_EQ(player_->GetAxis(A::UIHorizontal), 1.0f) << "UI maps stay on";

  // A controller that arrives while the category is off gets its maps off too.
  auto& second = input_->AddVirtualJoystick("Second Pad");
  second.SetAxis(GamepadElement::LeftStickX, 1.0f);
  // With the first pad back at zero, the second is the one stick that could move the action. It
  // also has to be the source of the 1.0 read once the category is on again.
  pad.SetAxis(GamepadElement::LeftStickX, 0.0f);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.0f);

  player_->SetMapsEnabled(true, InputConsts::Category::Default);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 1.0f);

  player_->SetAllMapsEnabled(false);
  FrameWithoutStep();
  EXPECT_FLOAT_EQ(player_->GetAxis(A::Move_Horizontal), 0.0f);
  EXPECT_FLOAT_EQ(player_->GetAxis(A::UIHorizontal), 0.0f);
}

// Space and the left mouse button are both bound to Hook and stay pressed throughout, so the
// reading depends purely on which devices are enabled. The mouse remains off at the end, which
// leaves Space as the source of the final true.
TEST_F(InputTest, KeyboardAndMouseCanBeSwitchedOff) {
  input_->keyboard().SetKey(SDL_SCANCODE_SPACE, true);
  input_->SetKeyboardEnabled(false);
  FrameWithoutStep();
  EXPECT_FALSE(player_->GetButton(A::Hook));
  EXPECT_TRUE(input_->GetRawKey(SDL_SCANCODE_SPACE)) << "the raw keyboard still reads";
  input_->mouse().SetButton(engine::MouseElement::LeftButton, true);
  input_->SetMouseEnabled(false);
  FrameWithoutStep();
  EXPECT_FALSE(player_->GetButton(A::Hook));
  input_->SetKeyboardEnabled(true);
  FrameWithoutStep();
  EXPECT_TRUE(player_->GetButton(A::Hook));
}

// Press and release happen in two frames without a step, and neither may get lost. They are handed
// out over successive steps: the first sees the press, the second the release, the third nothing.
TEST_F(InputTest, PressAndReleaseBetweenStepsIsSeenByTheNextStepOnce) {
  auto& pad = input_->AddVirtualJoystick("Test Pad");
  std::vector<std::vector<bool>> steps;  // held, down, up
  Probe().onStep = [&] {
    steps.push_back({player_->GetButton(A::Hook), player_->GetButtonDown(A::Hook), player_->GetButtonUp(A::Hook)});
  };
  pad.SetButton(GamepadElement::ButtonSouth, true);
  FrameWithoutStep();
  pad.SetButton(GamepadElement::ButtonSouth, false);
  FrameWithoutStep();
  // Confirms that no step has run yet, so both changes are still waiting when the next frame
  // starts stepping.
  ASSERT_TRUE(steps.empty());
  engine_->Frame(0.04);  // two steps in one frame
  engine_->Frame(0.02);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0], (std::vector<bool>{true, true, false})) << "held and down for the first step";
  EXPECT_EQ(steps[1], (std::vector<bool>{false, false, true})) << "then released, once";
  EXPECT_EQ(steps[2], (std::vector<bool>{false, false, false}));
}

TEST_F(InputTest, PressAndReleaseInsideOneFrameStillCounts) {
  auto& pad = input_->AddVirtualJoystick("Test Pad");
  int downs = 0;
  Probe().onStep = [&] { downs += player_->GetButtonDown(A::Hook) ? 1 : 0; };
  // Both calls come before any frame runs, so the button is already up when the frame samples it
  // and the press has to be remembered separately. The second frame shows that it is not counted
  // again.
  pad.SetButton(GamepadElement::ButtonSouth, true);
  pad.SetButton(GamepadElement::ButtonSouth, false);
  FrameWithOneStep();
  FrameWithOneStep();
  EXPECT_EQ(downs, 1);
}

// The axis goes 0.3, 0.5, 0.6, but the middle value falls in a frame without a step. Outside a
// step the value before 0.5 is 0.3; in the second step the value before 0.6 is also 0.3, since no
// step ever saw 0.5.
TEST_F(InputTest, PreviousValueIsPerStepInsideStepsAndPerFrameOutside) {
  auto& pad = input_->AddVirtualJoystick("Test Pad");
  std::vector<std::pair<float, float>> steps;
  Probe().onStep = [&] { steps.emplace_back(player_->GetAxis(A::Aim_Horizontal), player_->GetAxisPrev(A::Aim_Horizontal)); };
  pad.SetAxis(GamepadElement::RightStickX, 0.3f);
  FrameWithOneStep();
  pad.SetAxis(GamepadElement::RightStickX, 0.5f);
  FrameWithoutStep();  // a frame the steps never see
  EXPECT_FLOAT_EQ(player_->GetAxisPrev(A::Aim_Horizontal), 0.3f) << "outside a step: the previous frame";
  pad.SetAxis(GamepadElement::RightStickX, 0.6f);
  engine_->Frame(0.015);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_FLOAT_EQ(steps[0].first, 0.3f);
  EXPECT_FLOAT_EQ(steps[1].first, 0.6f);
  EXPECT_FLOAT_EQ(steps[1].second, 0.3f) << "inside a step: the previous step";
}

// Down lasts for the one frame in which the key went down, while the held state lasts until the
// release frame, which reports up.
TEST_F(InputTest, FrameViewGivesDownForThePressFrameOnly) {
  input_->keyboard().SetKey(SDL_SCANCODE_SPACE, true);
  FrameWithoutStep();
  EXPECT_TRUE(player_->GetButtonDown(A::Hook));
  FrameWithoutStep();
  EXPECT_FALSE(player_->GetButtonDown(A::Hook));
  EXPECT_TRUE(player_->GetButton(A::Hook));
  input_->keyboard().SetKey(SDL_SCANCODE_SPACE, false);
  FrameWithoutStep();
  EXPECT_TRUE(player_->GetButtonUp(A::Hook));
}

// The last argument chooses whether disabled maps are skipped: with the UI category off, false
// still finds both bindings and true finds none.
TEST_F(InputTest, BindingsByActionIncludeDisabledMapsWhenAsked) {
  player_->SetMapsEnabled(false, InputConsts::Category::UI);
  const auto all = player_->GetElementMapsWithAction(engine::ControllerType::Keyboard, 0, A::UISubmit, false);
  const auto live = player_->GetElementMapsWithAction(engine::ControllerType::Keyboard, 0, A::UISubmit, true);
  EXPECT_EQ(all.size(), 2u);
  EXPECT_TRUE(live.empty());
  // Fatal, unlike the same check above, because the next lines index into the list.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_LT(all[0]->id, all[1]->id) << "sorted by the binding key";
  EXPECT_EQ(all[0]->controllerMap()->categoryId(), InputConsts::Category::UI);
}

TEST_F(InputTest, AddMapReplacesTheSameCategoryAndLayout) {
  auto& kb = input_->keyboard();
  auto replacement = std::make_unique<engine::ControllerMap>(engine::ControllerType::Keyboard, 0, 0, 0);
  engine::ElementAssignment a;
  a.actionId = A::Hook;
  a.elementIdentifierId = SDL_SCANCODE_H;
  a.keyCode = SDL_SCANCODE_H;
  replacement->CreateElementMap(a, "H");
  player_->AddMap(kb, std::move(replacement));
  // The argument is evaluated before AddMap runs, so the clone is complete before the map it was
  // copied from gets replaced. Neither of the two additions makes the list grow beyond two maps.
  player_->AddMap(kb, player_->GetMap(engine::ControllerType::Keyboard, 0, 0, 0)->Clone());
  EXPECT_EQ(player_->GetMaps(engine::ControllerType::Keyboard, 0).size(), 2u);
  // The replacement binds H alone, so Space must do nothing until the defaults are loaded again.
  kb.SetKey(SDL_SCANCODE_SPACE, true);
  FrameWithoutStep();
  EXPECT_FALSE(player_->GetButton(A::Hook));
  kb.SetKey(SDL_SCANCODE_H, true);
  FrameWithoutStep();
  EXPECT_TRUE(player_->GetButton(A::Hook));

  player_->LoadDefaultMaps(engine::ControllerType::Keyboard);
  // Space has been held since before the reload. Letting go of H leaves it as the one key that can
  // hold Hook down.
  kb.SetKey(SDL_SCANCODE_H, false);
  FrameWithoutStep();
  EXPECT_TRUE(player_->GetButton(A::Hook)) << "defaults restored: Space hooks again";
}

// Two entries are expected: the pad's press, then the key. Holding the button adds none, and
// neither does the stick at 0.2, so the keyboard is still the last active controller for both the
// player and the input system.
TEST_F(InputTest, LastActiveControllerChangesAndIsReported) {
  auto& pad = input_->AddVirtualJoystick("Test Pad");
  std::vector<engine::ControllerType> changes;
  engine::Subscription sub(player_->lastActiveControllerChanged(),
                           std::function<void(engine::InputPlayer&, engine::Controller&)>(
                               [&](engine::InputPlayer&, engine::Controller& c) { changes.push_back(c.type()); }));
  pad.SetButton(GamepadElement::ButtonSouth, true);
  FrameWithoutStep();
  FrameWithoutStep();  // still held: no new change
  input_->keyboard().SetKey(SDL_SCANCODE_SPACE, true);
  FrameWithoutStep();
  pad.SetAxis(GamepadElement::LeftStickX, 0.2f);  // a small move is not activity
  FrameWithoutStep();
  EXPECT_EQ(changes, (std::vector<engine::ControllerType>{engine::ControllerType::Joystick, engine::ControllerType::Keyboard}));
  EXPECT_EQ(player_->lastActiveController(), &input_->keyboard());
  EXPECT_EQ(input_->lastActiveController(), &input_->keyboard());
}

}  // namespace
}  // namespace inputtest
