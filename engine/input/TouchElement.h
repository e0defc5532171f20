#pragma once

namespace engine {

// The element identifier ids of the touch controller: two sticks (up and right positive), then
// its buttons.
class TouchElement {
 public:
  static constexpr int LeftStickX = 0;
  static constexpr int LeftStickY = 1;
  static constexpr int RightStickX = 2;
  static constexpr int RightStickY = 3;
  static constexpr int MenuButton = 4;
  static constexpr int Button1 = 5;
  static constexpr int Button2 = 6;
  static constexpr int Button3 = 7;
};

}  // namespace engine
