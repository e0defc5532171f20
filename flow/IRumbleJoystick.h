#pragma once

// A game controller that can vibrate, as rumble sees it; the input layer's joysticks give this.
class IRumbleJoystick {
 public:
  virtual ~IRumbleJoystick() = default;
  virtual bool supportsVibration() const = 0;
  virtual int vibrationMotorCount() const = 0;
  // Motor 0 is the large (low-frequency) one, 1 the small. Each call replaces that motor's
  // level and runs it for the duration; the layer stops each motor at its own time.
  virtual void SetVibration(int motorIndex, float motorLevel, float duration) = 0;
  virtual void StopVibration() = 0;
};
