/*
 * Fixes the numbering, names and kinds of a game controller's elements, so that a plain int is
 * enough to tell which stick, trigger or button is meant. Axes take ids 0 to 5 and buttons 6 to
 * 20, without gaps, and the table lists them in that same order. Everything is a compile-time
 * constant, so there is no state and nothing to set up.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/input/ControllerElementType.h"

namespace engine {

// The element identifier ids of a game controller: the six axes first (sticks with up and
// right positive), then the buttons in SDL's game-controller order.
class GamepadElement {
 public:
  static constexpr int LeftStickX = 0;
  static constexpr int LeftStickY = 1;
  static constexpr int RightStickX = 2;
  static constexpr int RightStickY = 3;
  static constexpr int LeftTrigger = 4;
  static constexpr int RightTrigger = 5;
  // The first button id equals AxisCount, so a button's id minus AxisCount is its SDL button
  // number: Start is 12 - 6 = 6 and DPadRight is 20 - 6 = 14. An id inserted in between would
  // break that sum.
  static constexpr int ButtonSouth = 6;
  static constexpr int ButtonEast = 7;
  static constexpr int ButtonWest = 8;
  static constexpr int ButtonNorth = 9;
  static constexpr int Back = 10;
  static constexpr int Guide = 11;
  static constexpr int Start = 12;
  static constexpr int LeftStickButton = 13;
  static constexpr int RightStickButton = 14;
  static constexpr int LeftShoulder = 15;
  static constexpr int RightShoulder = 16;
  static constexpr int DPadUp = 17;
  static constexpr int DPadDown = 18;
  static constexpr int DPadLeft = 19;
  static constexpr int DPadRight = 20;
  static constexpr int AxisCount = 6;
  static constexpr int Count = 21;

  struct Info {
    int id;
    std::string_view name;
    ControllerElementType type;
  };
  // Entry i has id i, so All[id] reaches an element directly for ids from 0 to Count - 1. A new
  // element needs its constant, a row at the matching place and a larger Count.
  static constexpr std::array<Info, Count> All{{
      {LeftStickX, "Left Stick X", ControllerElementType::Axis},
      {LeftStickY, "Left Stick Y", ControllerElementType::Axis},
      {RightStickX, "Right Stick X", ControllerElementType::Axis},
      {RightStickY, "Right Stick Y", ControllerElementType::Axis},
      {LeftTrigger, "Left Trigger", ControllerElementType::Axis},
      {RightTrigger, "Right Trigger", ControllerElementType::Axis},
      {ButtonSouth, "A", ControllerElementType::Button},
      {ButtonEast, "B", ControllerElementType::Button},
      {ButtonWest, "X", ControllerElementType::Button},
      {ButtonNorth, "Y", ControllerElementType::Button},
      {Back, "Back", ControllerElementType::Button},
      {Guide, "Guide", ControllerElementType::Button},
      {Start, "Start", ControllerElementType::Button},
      {LeftStickButton, "Left Stick Button", ControllerElementType::Button},
      {RightStickButton, "Right Stick Button", ControllerElementType::Button},
      {LeftShoulder, "Left Shoulder", ControllerElementType::Button},
      {RightShoulder, "Right Shoulder", ControllerElementType::Button},
      {DPadUp, "D-Pad Up", ControllerElementType::Button},
      {DPadDown, "D-Pad Down", ControllerElementType::Button},
      {DPadLeft, "D-Pad Left", ControllerElementType::Button},
      {DPadRight, "D-Pad Right", ControllerElementType::Button},
  }};
};

}  // namespace engine
