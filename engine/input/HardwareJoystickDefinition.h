#pragma once

#include <string>
#include <vector>

#include "engine/input/ControllerElement.h"
#include "engine/input/Guid.h"

namespace engine {

// A known controller model: its type GUID, name and elements in order.
struct HardwareJoystickDefinition {
  Guid guid;
  std::string controllerName;
  std::vector<ControllerElement> elements;

  const ControllerElement* FindElement(int elementIdentifierId) const {
    for (const auto& e : elements) {
      if (e.id == elementIdentifierId) return &e;
    }
    return nullptr;
  }
};

}  // namespace engine
