#pragma once

#include "engine/core/Component.h"
#include "services/TouchControllerMode.h"

namespace Velmora {

// Holds the touch layout's place: remembers its layout and the fixed or floating sticks.
class TouchUIController : public engine::Component {
 public:
  void SetTouchControlMode(TouchControllerMode mode);
  TouchControllerMode Mode() const { return mode_; }
  void SetTouchJoystickFixed(bool isLeftJoystick, bool isFixed);
  bool joystickFixed(bool isLeftJoystick) const { return isLeftJoystick ? leftFixed_ : rightFixed_; }

 private:
  TouchControllerMode mode_ = TouchControllerMode::Default;
  bool leftFixed_ = true;
  bool rightFixed_ = false;
};

}  // namespace Velmora
