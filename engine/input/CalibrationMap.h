#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/AxisCalibration.h"

namespace engine {

// The calibration of every axis of one joystick, by axis element id.
class CalibrationMap {
 public:
  explicit CalibrationMap(int axisCount = 0) : axes_(static_cast<std::size_t>(axisCount)) {}

  int axisCount() const { return static_cast<int>(axes_.size()); }
  AxisCalibration* GetAxis(int index);
  const AxisCalibration* GetAxis(int index) const;
  float Apply(int index, float raw) const;

  std::string ToXml() const;
  std::string ToJson() const;
  // False (with a log line, nothing changed) for a damaged text.
  bool ImportXml(std::string_view xml);
  bool ImportJson(std::string_view json);

 private:
  std::vector<AxisCalibration> axes_;
};

}  // namespace engine
