#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Conversions between 3D points and the 2D points of the physics world.
class Vector3Extension {
 public:
  // Drops z.
  static std::vector<engine::Vector2> toVector2(std::span<const engine::Vector3> points);
  // z becomes 0.
  static std::vector<engine::Vector3> toVector3(std::span<const engine::Vector2> points);
  static engine::Vector2 getV2fromV3(engine::Vector3 point);
  static engine::Vector3 getV3fromV2(engine::Vector2 point);
};
