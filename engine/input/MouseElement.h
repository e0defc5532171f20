#pragma once

namespace engine {

// The element identifier ids of the mouse: movement since the last frame (pixels, right and up
// positive), the wheel, then the buttons.
class MouseElement {
 public:
  static constexpr int AxisX = 0;
  static constexpr int AxisY = 1;
  static constexpr int Wheel = 2;
  static constexpr int LeftButton = 3;
  static constexpr int RightButton = 4;
  static constexpr int MiddleButton = 5;
  static constexpr int Button4 = 6;
  static constexpr int Button5 = 7;
};

}  // namespace engine
