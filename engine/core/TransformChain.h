#pragma once

#include <cstddef>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {


// A transform and its parents taken once, for many points: TransformPoint here works out each
// point with the very same steps as Transform::TransformPoint (so to the same bits), without
// walking the parents or working out their rotations again for every point. Valid while none
// of the chain moves; a chain deeper than it holds falls back to the transform itself.
class TransformChain {
 public:
  explicit TransformChain(const Transform& transform);

  Vector3 TransformPoint(Vector3 local) const {
    if (tooDeep_) return transform_.TransformPoint(local);
    Vector3 p = local;
    for (std::size_t i = 0; i < depth_; ++i) {
      const Level& t = levels_[i];
      Vector2 r{p.x * t.scale.x, p.y * t.scale.y};
      if (t.rotated) r = {r.x * t.cos - r.y * t.sin, r.x * t.sin + r.y * t.cos};
      p = Vector3{r.x + t.position.x, r.y + t.position.y, p.z * t.scale.z + t.position.z};
    }
    return p;
  }

 private:
  static constexpr std::size_t k_MaxDepth = 32;
  struct Level {
    Vector3 scale;
    Vector3 position;
    float cos = 1.0f;
    float sin = 0.0f;
    bool rotated = false;
  };
  const Transform& transform_;
  Level levels_[k_MaxDepth];
  std::size_t depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace engine
