#pragma once

#include <string>

namespace engine {

// A bone's setup pose, relative to its parent (rotation in degrees, counter-clockwise).
struct SkeletonBoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for a root
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float length = 0.0f;
};

}  // namespace engine
