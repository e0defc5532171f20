/*
 * Checks that the rumble output follows whichever controller player 0 used last: no joystick
 * before there is input, the virtual pad once a frame has seen its button, and none again after a
 * keyboard key.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "../engine/input/InputTestSupport.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/Joystick.h"
#include "flow/InputPlayerRumbleOutput.h"

namespace {

using RumbleOutput = inputtest::InputTest;

TEST_F(RumbleOutput, FollowsTheLastActiveControllerOfPlayerZero) {
  InputPlayerRumbleOutput output;
  EXPECT_FALSE(output.LastActiveControllerIsJoystick());
  EXPECT_EQ(output.LastActiveJoystick(), nullptr);

  auto& pad = input_->AddVirtualJoystick("Test Pad");
  pad.SetButton(engine::GamepadElement::ButtonSouth, true);
  FrameWithOneStep();
  ASSERT_TRUE(output.LastActiveControllerIsJoystick());
  IRumbleJoystick* rumble = output.LastActiveJoystick();
  ASSERT_NE(rumble, nullptr);
  EXPECT_EQ(rumble->vibrationMotorCount(), 2);
  // Setting motor 0 through the interface shows up on the pad itself, so the returned pointer
  // drives this very device.
  rumble->SetVibration(0, 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(pad.GetVibration(0), 0.5f);
  rumble->StopVibration();
  EXPECT_FLOAT_EQ(pad.GetVibration(0), 0.0f);

  input_->keyboard().SetKey(SDL_SCANCODE_SPACE, true);
  FrameWithOneStep();
  EXPECT_FALSE(output.LastActiveControllerIsJoystick()) << "the keyboard took over";
}

}  // namespace
