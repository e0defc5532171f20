#pragma once

#include <string>

#include "engine/input/ControllerType.h"

namespace engine {

// What the connect and disconnect events tell: which controller.
struct ControllerStatusChangedEventArgs {
  ControllerType controllerType = ControllerType::Joystick;
  int controllerId = 0;
  std::string name;
};

}  // namespace engine
