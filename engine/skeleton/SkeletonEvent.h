#pragma once

#include <string>

namespace engine {

// An event that fired: its name and values, and its time in the animation.
struct SkeletonEvent {
  std::string name;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  float time = 0.0f;
};

}  // namespace engine
