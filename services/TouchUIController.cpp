#include "services/TouchUIController.h"

#include "engine/core/ComponentRegistry.h"

namespace Velmora {

void TouchUIController::SetTouchControlMode(TouchControllerMode mode) { mode_ = mode; }

void TouchUIController::SetTouchJoystickFixed(bool isLeftJoystick, bool isFixed) {
  (isLeftJoystick ? leftFixed_ : rightFixed_) = isFixed;
}

}  // namespace Velmora

using Velmora::TouchUIController;
ENGINE_REGISTER_COMPONENT(TouchUIController);
