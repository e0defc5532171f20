#include "engine/core/TransformChain.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float k_DegToRad = std::numbers::pi_v<float> / 180.0f;
}

TransformChain::TransformChain(const Transform& transform) : transform_(transform) {
  for (const Transform* t = &transform; t; t = t->parent()) {
    if (depth_ == k_MaxDepth) {
      tooDeep_ = true;
      return;
    }
    Level& level = levels_[depth_++];
    level.scale = t->localScale();
    level.position = t->localPosition();
    const float degrees = t->localRotation();
    level.rotated = degrees != 0.0f;
    if (level.rotated) {
      level.cos = std::cos(degrees * k_DegToRad);
      level.sin = std::sin(degrees * k_DegToRad);
    }
  }
}

}  // namespace engine
