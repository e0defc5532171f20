#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// One point of a collision: the normal points from the other collider toward the receiver.
struct ContactPoint2D {
  Vector2 point{};
  Vector2 normal{};
  float separation = 0.0f;
};

}  // namespace engine
