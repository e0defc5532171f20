#pragma once

#include <string>

namespace engine {

// A named animation event and its default values.
struct SkeletonEventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

}  // namespace engine
