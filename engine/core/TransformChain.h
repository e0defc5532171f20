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
      Vector2 r{p.x * t.scaleX, p.y * t.scaleY};
      if (t.rotated) r = {r.x * t.cos - r.y * t.sin, r.x * t.sin + r.y * t.cos};
      p = Vector3{r.x + t.positionX, r.y + t.positionY, p.z * t.scaleZ + t.positionZ};
    }
    return p;
  }

 private:
  static constexpr std::size_t k_MaxDepth = 32;
  // Plain values, left unset past the depth in use: a chain is made per renderer per frame,
  // and setting every level of the table each time cost more than the points it serves.
  struct Level {
    float scaleX, scaleY, scaleZ;
    float positionX, positionY, positionZ;
    float cos, sin;
    bool rotated;
  };
  const Transform& transform_;
  Level levels_[k_MaxDepth];
  std::size_t depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace engine
