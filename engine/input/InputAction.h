#pragma once

#include <string>

namespace engine {

// One action of the input configuration.
struct InputAction {
  enum class Type { Axis, Button };

  int id = -1;
  std::string name;
  std::string descriptiveName;
  int categoryId = 0;
  Type type = Type::Button;
  bool userAssignable = true;
};

}  // namespace engine
