#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;

// The closest hit of a cast. No collider means no hit. A cast that starts inside a shape hits it
// at distance 0 with the normal against the cast direction.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point{};
  Vector2 normal{};
  float distance = 0.0f;
  float fraction = 0.0f;  // of the cast length
  Vector2 centroid{};     // where the cast shape's centre is at the hit

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
