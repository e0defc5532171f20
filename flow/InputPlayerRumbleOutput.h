#pragma once

#include <optional>

#include "flow/IRumbleOutput.h"
#include "flow/JoystickRumble.h"

// Input player 0 as rumble sees it: looked up on every call, so a joystick that went away is
// simply not there.
class InputPlayerRumbleOutput final : public IRumbleOutput {
 public:
  bool LastActiveControllerIsJoystick() const override;
  IRumbleJoystick* LastActiveJoystick() override;

 private:
  std::optional<JoystickRumble> current_;
};
