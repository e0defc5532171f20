/*
 * Copies a transform and its ancestors into a flat table, nearest first, with each level's sine
 * and cosine worked out once.
 */
#include "engine/core/TransformChain.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Must equal the constant in Transform.cpp, or the two would no longer agree bit for bit.
constexpr float k_DegToRad = std::numbers::pi_v<float> / 180.0f;
}

TransformChain::TransformChain(const Transform& transform) : transform_(transform) {
  for (const Transform* t = &transform; t; t = t->parent()) {
    // Tested before writing, so 32 levels fit; a 33rd sets the flag, and TransformPoint then
    // ignores the table.
    if (depth_ == k_MaxDepth) {
      tooDeep_ = true;
      return;
    }
    Level& level = levels_[depth_++];
    const Vector3 scale = t->localScale();
    const Vector3 position = t->localPosition();
    level.scaleX = scale.x;
    level.scaleY = scale.y;
    level.scaleZ = scale.z;
    level.positionX = position.x;
    level.positionY = position.y;
    level.positionZ = position.z;
    const float degrees = t->localRotation();
    level.rotated = degrees != 0.0f;
    level.cos = 1.0f;
    level.sin = 0.0f;
    if (level.rotated) {
      level.cos = std::cos(degrees * k_DegToRad);
      level.sin = std::sin(degrees * k_DegToRad);
    }
  }
}

}  // namespace engine
