#pragma once

#include <string>

#include "engine/input/ControllerElementType.h"

namespace engine {

// One axis or button of a controller, by its element identifier id.
struct ControllerElement {
  int id = 0;
  std::string name;
  ControllerElementType type = ControllerElementType::Button;
};

}  // namespace engine
