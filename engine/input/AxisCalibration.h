#pragma once

namespace engine {

// How one joystick axis's raw value is cleaned before bindings read it.
struct AxisCalibration {
  bool enabled = true;
  float deadZone = 0.1f;
  float zero = 0.0f;
  float min = -1.0f;
  float max = 1.0f;
  bool invert = false;
  float sensitivity = 1.0f;

  float Apply(float raw) const;
};

}  // namespace engine
