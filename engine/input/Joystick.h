#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/input/CalibrationMap.h"
#include "engine/input/Controller.h"

namespace engine {

// A game controller: the gamepad elements, its calibration and two rumble motors (0 low
// frequency, 1 high frequency). A backend (SDL) or a test feeds it.
class Joystick : public Controller {
 public:
  // Sends both motors' levels (0..1) to the device, to last for the given milliseconds (0: stop).
  using RumbleSink = std::function<void(float low, float high, unsigned durationMs)>;

  Joystick(int id, std::string name, Guid hardwareTypeGuid, Guid deviceInstanceGuid);

  CalibrationMap& calibrationMap() { return calibration_; }
  const CalibrationMap& calibrationMap() const { return calibration_; }
  bool ImportCalibrationMapFromXml(std::string_view xml) { return calibration_.ImportXml(xml); }

  bool supportsVibration() const { return true; }
  int vibrationMotorCount() const { return 2; }
  // Each motor runs for its own duration (<= 0: until stopped); the shorter one is stopped here.
  void SetVibration(int motorIndex, float level, float durationSeconds = 0.0f);
  void StopVibration();
  float GetVibration(int motorIndex) const;
  void SetRumbleSink(RumbleSink sink) { sink_ = std::move(sink); }

  // Engine-internal: ends motors whose time is up and tells the device.
  void updateVibration(double nowSeconds);

 protected:
  float cook(int elementIdentifierId, float raw) const override;

 private:
  struct Motor {
    float level = 0.0f;
    double endTime = 0.0;  // 0: no end
  };
  void push();

  CalibrationMap calibration_;
  std::array<Motor, 2> motors_{};
  RumbleSink sink_;
  double now_ = 0.0;
};

}  // namespace engine
