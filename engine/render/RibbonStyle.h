#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// Shared by lines and trails: where each point sits along the strip, as a fraction of its length.
class RibbonStyle {
 public:
  // 0 at the first point, 1 at the last (or, for a loop, at the closing return to the first).
  static std::vector<float> Fractions(const std::vector<Vector3>& points, bool loop);
  // The same into out (its room reused).
  static void Fractions(const std::vector<Vector3>& points, bool loop, std::vector<float>& out);
};

}  // namespace engine
