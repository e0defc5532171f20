#pragma once

#include <string>
#include <string_view>

namespace engine {

// Per-player tuning of how inputs turn into action values.
class InputBehavior {
 public:
  int id = 0;
  std::string name = "Default";
  float joystickAxisSensitivity = 1.0f;
  float mouseXYAxisSensitivity = 1.0f;
  float digitalAxisGravity = 3.0f;
  float digitalAxisSensitivity = 3.0f;
  bool digitalAxisSnap = true;
  float buttonDeadZone = 0.5f;

  std::string ToXml() const;
  std::string ToJson() const;
  // False (with a log line, nothing changed) for a damaged text; the id is kept.
  bool ImportXml(std::string_view xml);
  bool ImportJson(std::string_view json);
};

}  // namespace engine
