#pragma once

#include <string>

#include "engine/input/ControllerType.h"
#include "engine/input/Guid.h"

namespace engine {

// Names one controller for stored data: its type, session id and hardware.
struct ControllerIdentifier {
  ControllerType controllerType = ControllerType::Keyboard;
  int controllerId = 0;
  std::string hardwareIdentifier;
  Guid hardwareTypeGuid;
};

}  // namespace engine
