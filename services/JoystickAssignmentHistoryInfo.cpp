/*
 * Pairs a joystick pointer, which it does not own, with an earlier id; rejecting null here means
 * joystick() never returns null.
 */
#include "services/JoystickAssignmentHistoryInfo.h"

#include <stdexcept>

namespace Velmora {

JoystickAssignmentHistoryInfo::JoystickAssignmentHistoryInfo(engine::Joystick* joystick, int oldJoystickId)
    : joystick_(joystick), oldJoystickId_(oldJoystickId) {
  if (!joystick_) throw std::invalid_argument("joystick");
}

}  // namespace Velmora
