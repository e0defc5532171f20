#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A convex polygon (up to 8 points) in the object's space, moved by the offset.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void Fields(FieldIO& io) override;
  void BuildShapes(ShapeBuilder& builder) const override;
  std::uint64_t ShapeHash() const override;
};

}  // namespace engine
