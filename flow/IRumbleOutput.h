#pragma once

class IRumbleJoystick;

// The input player as rumble sees it: what it last used and its last joystick.
class IRumbleOutput {
 public:
  virtual ~IRumbleOutput() = default;
  // The last active controller exists and is a joystick.
  virtual bool LastActiveControllerIsJoystick() const = 0;
  // The last joystick used, or none.
  virtual IRumbleJoystick* LastActiveJoystick() = 0;
};
