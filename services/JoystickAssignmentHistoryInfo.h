#pragma once

namespace engine {
class Joystick;
}

namespace Velmora {

// A connected joystick matched, while assignments are restored, to the id it had when saved.
// Lives only for one restore.
class JoystickAssignmentHistoryInfo {
 public:
  // Throws std::invalid_argument naming "joystick" when there is none.
  JoystickAssignmentHistoryInfo(engine::Joystick* joystick, int oldJoystickId);

  engine::Joystick* joystick() const { return joystick_; }
  int oldJoystickId() const { return oldJoystickId_; }

 private:
  engine::Joystick* joystick_;
  int oldJoystickId_;
};

}  // namespace Velmora
