#pragma once

#include "engine/core/Component.h"

namespace engine {

// Drives dynamic bodies along the surface of its object's colliders marked usedByEffector, like a
// conveyor belt; positive speed moves what lies on top toward +x.
class SurfaceEffector2D : public Component {
 public:
  float speed = 0.0f;

  void Fields(FieldIO& io) override;
};

}  // namespace engine
