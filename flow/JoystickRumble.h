#pragma once

#include "flow/IRumbleJoystick.h"

namespace engine {
class Joystick;
}

// One input-layer joystick as rumble sees it. Made fresh for each rumble, never kept across frames.
class JoystickRumble final : public IRumbleJoystick {
 public:
  explicit JoystickRumble(engine::Joystick& joystick) : joystick_(joystick) {}
  bool supportsVibration() const override;
  int vibrationMotorCount() const override;
  void SetVibration(int motorIndex, float motorLevel, float duration) override;
  void StopVibration() override;

 private:
  engine::Joystick& joystick_;
};
