#pragma once

namespace engine {

class Joystick;
class Keyboard;

// Drives a virtual game controller from the raw keyboard, so a desktop without a gamepad plays
// the controller path: WASD the left stick, the arrows the right stick, Space/Enter A,
// Backspace B, E X, Q Y, Escape Start, R and Tab Back, Shift the shoulders.
class KeyboardGamepad {
 public:
  static void Feed(const Keyboard& keyboard, Joystick& pad);
};

}  // namespace engine
