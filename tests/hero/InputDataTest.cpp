/*
 * Checks how an InputData turns a player's raw reading into what one physics step of the hero
 * sees. The first tests hand values straight to SetInputData, which snaps the move axes and
 * filters each channel by the disable mask. The fixture at the end goes through a virtual gamepad
 * instead: its step callback resets one long-lived InputData, reads the player into it and keeps a
 * copy. Because that one object lives across steps, its mask, and on touch controls its hold flag
 * and last aim, carry over from step to step, and the touch tests depend on it.
 */
#include "hero/InputData.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/GamepadElement.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ScopedGlobals.h"

namespace {

using engine::GamepadElement;
using engine::Vector2;

// Writes the fields directly, so the values are neither snapped nor masked until SetInputData
// copies them into another object.
InputData Snapshot(Vector2 move, Vector2 aim, bool press, bool hold) {
  InputData data;
  data.moveAxis = move;
  data.aimAxis = aim;
  data.NormalAttack = press;
  data.HoldNormalAttack = hold;
  return data;
}

// The touch hook answering as told while it lasts, and as it did before afterwards.
class TouchHook {
 public:
  // The override ends with this object, so a test must keep it in a named local for as long as it
  // wants the touch answer.
  explicit TouchHook(bool usingTouch)
      : hook_(InputData::Hooks::Installed().isUsingTouchController, [usingTouch] { return usingTouch; }) {}

 private:
  testsupport::ScopedOverride<std::function<bool()>> hook_;
};

struct SnapCase {
  const char* name;
  float raw;
  float snapped;
};

// GoogleTest picks this up by argument-dependent lookup and prints the row's name on a failure
// instead of its raw bytes.
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class InputDataSnapping : public ::testing::TestWithParam<SnapCase> {};

TEST_P(InputDataSnapping, MoveAxesSnapAndAimAxesStayRaw) {
  const SnapCase c = GetParam();
  InputData data;
  // Both kinds of axis get the same number, so only the kind can explain a difference: 0.8 comes
  // out as 1.0 on the move axes and stays 0.8 on the aim axes.
  data.SetInputData(Snapshot({c.raw, c.raw}, {c.raw, c.raw}, false, false));
  EXPECT_FLOAT_EQ(data.moveAxis.x, c.snapped);
  EXPECT_FLOAT_EQ(data.moveAxis.y, c.snapped);
  EXPECT_FLOAT_EQ(data.aimAxis.x, c.raw);
  EXPECT_FLOAT_EQ(data.aimAxis.y, c.raw);
}

// Both limits are strict: -0.0009 becomes 0 but -0.001 is kept, and 0.75 is kept but -0.76 becomes
// -1.
INSTANTIATE_TEST_SUITE_P(Table, InputDataSnapping,
                         ::testing::Values(SnapCase{"a tiny push is none", 0.0005f, 0.0f},
                                           SnapCase{"a tiny pull is none", -0.0009f, 0.0f},
                                           SnapCase{"a push past three quarters is full", 0.8f, 1.0f},
                                           SnapCase{"a pull past three quarters is full", -0.76f, -1.0f},
                                           SnapCase{"half is kept", 0.5f, 0.5f},
                                           SnapCase{"three quarters exactly is kept", 0.75f, 0.75f},
                                           SnapCase{"a pull of a thousandth is kept", -0.001f, -0.001f}),
                         testsupport::NameOfCase{});

TEST(InputDataMask, EachChannelIsFilteredByItsOwnBit) {
  struct Case {
    InputData::InputTypes disabled;
    Vector2 move;
    Vector2 aim;
    bool press;
    bool hold;
  };
  // Each row switches one channel off and lists what should remain of move {0.9, -0.9}, which
  // snaps to {1, -1}. With X off that leaves {0, -1}. Press and hold have separate bits, so
  // masking one leaves the other true.
  const Case cases[] = {
      {InputData::INPUT_TYPE_X, {0, -1}, {0.3f, -0.4f}, true, true},
      {InputData::INPUT_TYPE_Y, {1, 0}, {0.3f, -0.4f}, true, true},
      {InputData::INPUT_TYPE_AIMX, {1, -1}, {0, -0.4f}, true, true},
      {InputData::INPUT_TYPE_AIMY, {1, -1}, {0.3f, 0}, true, true},
      {InputData::INPUT_TYPE_NORMAL_ATTACK, {1, -1}, {0.3f, -0.4f}, false, true},
      {InputData::INPUT_TYPE_HOLD_NORMAL_ATTACK, {1, -1}, {0.3f, -0.4f}, true, false},
  };
  for (const Case& c : cases) {
    InputData data;
    // The mask has to be in place before the reading, since SetInputData applies it while taking
    // the values over.
    data.DisableInput(c.disabled);
    data.SetInputData(Snapshot({0.9f, -0.9f}, {0.3f, -0.4f}, true, true));
    EXPECT_EQ(data.moveAxis, c.move) << c.disabled;
    EXPECT_EQ(data.aimAxis, c.aim) << c.disabled;
    EXPECT_EQ(data.NormalAttack, c.press) << c.disabled;
    EXPECT_EQ(data.HoldNormalAttack, c.hold) << c.disabled;
  }
}

TEST(InputDataMask, DisablingAllZeroesAtOnceAndEnablingRestoresNothing) {
  InputData data = Snapshot({1, 1}, {0.2f, 0.7f}, true, true);
  // Disabling clears the stored values itself, without waiting for a reading. Enabling below only
  // lifts the mask, so the channels stay zero until new input is read.
  data.DisableInput(InputData::INPUT_TYPE_ALL);
  EXPECT_EQ(data.moveAxis, Vector2{});
  EXPECT_EQ(data.aimAxis, Vector2{});
  EXPECT_FALSE(data.NormalAttack);
  EXPECT_FALSE(data.HoldNormalAttack);
  EXPECT_FALSE(data.IsInputEnabled(InputData::INPUT_TYPE_X));

  data.EnableInput(InputData::INPUT_TYPE_ALL);
  EXPECT_EQ(data.GetInputDisables(), InputData::INPUT_TYPE_NONE);
  EXPECT_EQ(data.moveAxis, Vector2{});
  EXPECT_FALSE(data.HoldNormalAttack);
}

TEST(InputDataMask, EnabledWhenAnyGivenChannelIsOn) {
  InputData data;
  data.DisableInput(InputData::INPUT_TYPE_X);
  const auto both = static_cast<InputData::InputTypes>(InputData::INPUT_TYPE_X | InputData::INPUT_TYPE_Y);
  // X is off but Y is on, and one enabled channel is enough for a combined mask. A caller that
  // needs both must ask for each separately.
  EXPECT_TRUE(data.IsInputEnabled(both));
  EXPECT_FALSE(data.IsInputEnabled(InputData::INPUT_TYPE_X));
  data.EnableInput(InputData::INPUT_TYPE_X);
  EXPECT_TRUE(data.IsInputEnabled(InputData::INPUT_TYPE_X));
  EXPECT_EQ(InputData::EmptyInput().GetInputDisables(), InputData::INPUT_TYPE_NONE);
}

TEST(InputDataReset, HoldFlagSurvivesOnlyWhileTheTouchControlsOwnIt) {
  InputData data = Snapshot({1, 0}, {0.5f, 0.5f}, true, true);
  data.reset();
  EXPECT_EQ(data.moveAxis, Vector2{});
  EXPECT_EQ(data.aimAxis, Vector2{});
  EXPECT_FALSE(data.NormalAttack);
  EXPECT_FALSE(data.HoldNormalAttack);

  // Created only here, so the first half runs without the touch answer. With it, reset still drops
  // the press but leaves the hold flag, which the touch controls set from outside the reading.
  TouchHook touch(true);
  data = Snapshot({1, 0}, {0.5f, 0.5f}, true, true);
  data.reset();
  EXPECT_FALSE(data.NormalAttack);
  EXPECT_TRUE(data.HoldNormalAttack);
}

TEST(InputDataText, DebugOverlayForm) {
  InputData data = Snapshot({1, -0.5f}, {0.333f, 0}, true, false);
  // Numbers are rounded to two decimals, 0.333 to 0.33, and each line keeps a space before its
  // line break.
  EXPECT_EQ(data.ToString(), "Move:\t\t1.00 -0.50 \nAim:\t\t0.33 0.00 \nNormalAttack:\t\tTrue \nHoldNormalAttack:\t\tFalse \n");
}

// Reading the player inside the physics step, as the character does.
class InputDataPlayerTest : public inputtest::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    pad_ = &input_->AddVirtualJoystick("Test Pad");
    // Resetting before reading is part of what is tested: whatever survives reset can influence
    // the next reading. The copy in reads_ makes reads_[n] the result of step n, and frames
    // without a step add nothing.
    Probe().onStep = [this] {
      data_.reset();
      data_.SetInputData(*player_);
      reads_.push_back(data_);
    };
  }

  engine::Controller* pad_ = nullptr;
  InputData data_;
  std::vector<InputData> reads_;
};

// Two frames pass without a step, one with the button down and one with it up, so the tap is over
// before anything reads it. The press must be kept for the next step and used up there. The second
// half holds the button over two steps: press is true in the first only, hold in both.
TEST_F(InputDataPlayerTest, PressBetweenStepsIsSeenByExactlyOneStep) {
  pad_->SetButton(GamepadElement::ButtonSouth, true);
  FrameWithoutStep();
  pad_->SetButton(GamepadElement::ButtonSouth, false);
  FrameWithoutStep();
  FrameWithOneStep();
  FrameWithOneStep();
  ASSERT_EQ(reads_.size(), 2u);
  EXPECT_TRUE(reads_[0].NormalAttack) << "a tap released before the step still counts";
  EXPECT_FALSE(reads_[1].NormalAttack);
  EXPECT_FALSE(reads_[1].HoldNormalAttack);

  pad_->SetButton(GamepadElement::ButtonSouth, true);
  FrameWithOneStep();
  FrameWithOneStep();
  ASSERT_EQ(reads_.size(), 4u);
  EXPECT_TRUE(reads_[2].NormalAttack);
  EXPECT_TRUE(reads_[2].HoldNormalAttack);
  EXPECT_FALSE(reads_[3].NormalAttack);
  EXPECT_TRUE(reads_[3].HoldNormalAttack);
}

TEST_F(InputDataPlayerTest, MoveSnapsAndMaskAppliesToTheReading) {
  pad_->SetAxis(GamepadElement::LeftStickX, 0.9f);
  pad_->SetAxis(GamepadElement::RightStickX, 0.9f);
  data_.DisableInput(InputData::INPUT_TYPE_AIMX);
  FrameWithOneStep();
  ASSERT_EQ(reads_.size(), 1u);
  EXPECT_FLOAT_EQ(reads_[0].moveAxis.x, 1.0f);
  EXPECT_FLOAT_EQ(reads_[0].aimAxis.x, 0.0f);
}

// One step per stage: leaving rest gives a press, moving on gives only hold, release repeats the
// last aim, and the fourth step reads zero. The extra aiming step lets a release still know its
// direction.
TEST_F(InputDataPlayerTest, TouchAimStickPressesFromRestAndKeepsItsLastDirectionOneStep) {
  TouchHook touch(true);
  // The touch controls set the hold flag while the stick is touched.
  data_.HoldNormalAttack = true;
  pad_->SetAxis(GamepadElement::RightStickX, 0.3f);
  FrameWithOneStep();
  pad_->SetAxis(GamepadElement::RightStickX, 0.6f);
  pad_->SetAxis(GamepadElement::RightStickY, 0.4f);
  FrameWithOneStep();
  // Taken from the second step's reading rather than from the 0.6 and 0.4 set on the pad, so the
  // test does not depend on how the stick is scaled on the way.
  const Vector2 last = reads_.back().aimAxis;
  pad_->SetAxis(GamepadElement::RightStickX, 0.0f);
  pad_->SetAxis(GamepadElement::RightStickY, 0.0f);
  data_.HoldNormalAttack = false;  // released
  FrameWithOneStep();
  FrameWithOneStep();

  ASSERT_EQ(reads_.size(), 4u);
  EXPECT_TRUE(reads_[0].NormalAttack) << "out of rest";
  EXPECT_GT(reads_[0].aimAxis.x, 0.0f);
  EXPECT_FALSE(reads_[1].NormalAttack) << "moving on is no press";
  EXPECT_TRUE(reads_[1].HoldNormalAttack);
  EXPECT_NE(last, Vector2{});
  EXPECT_EQ(reads_[2].aimAxis, last) << "the step after the release still aims";
  EXPECT_FALSE(reads_[2].NormalAttack);
  EXPECT_EQ(reads_[3].aimAxis, Vector2{});
}

TEST_F(InputDataPlayerTest, TouchHoldClearedByTheMaskStaysClearedUntilTouchedAgain) {
  TouchHook touch(true);
  data_.HoldNormalAttack = true;
  pad_->SetAxis(GamepadElement::RightStickX, 0.5f);
  FrameWithOneStep();
  // Disabling wipes the hold flag and enabling does not bring it back. The stick is still pushed,
  // but a reading on touch controls does not raise the flag again; the aim axis does return.
  data_.DisableInput(InputData::INPUT_TYPE_ALL);
  data_.EnableInput(InputData::INPUT_TYPE_ALL);
  FrameWithOneStep();
  ASSERT_EQ(reads_.size(), 2u);
  EXPECT_TRUE(reads_[0].HoldNormalAttack);
  EXPECT_FALSE(reads_[1].HoldNormalAttack);
  EXPECT_GT(reads_[1].aimAxis.x, 0.0f) << "the axes come back with the next reading";
}

}  // namespace
