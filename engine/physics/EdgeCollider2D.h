#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A chain of connected segments through points (open), moved by the offset.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

  void Fields(FieldIO& io) override;
  void BuildShapes(ShapeBuilder& builder) const override;
  std::uint64_t ShapeHash() const override;
};

}  // namespace engine
