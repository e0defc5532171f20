#pragma once

#include <string>

namespace engine {

// The scene that is loaded: its place in the build list, its name and path.
struct Scene {
  int buildIndex = -1;
  std::string name;
  std::string path;
  bool IsValid() const { return buildIndex >= 0; }
};

}  // namespace engine
