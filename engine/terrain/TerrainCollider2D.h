#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// The collider a terrain path makes of itself: convex pieces for a closed path (they share their
// sides exactly, so nothing stands proud at a seam) or a chain of edges for an open one. Its
// shape is generated, not authored: only the collider's own fields are saved.
class TerrainCollider2D : public Collider2D {
 public:
  std::vector<std::vector<Vector2>> pieces;
  std::vector<Vector2> chain;

  void Fields(FieldIO& io) override;
  void BuildShapes(ShapeBuilder& builder) const override;
  std::uint64_t ShapeHash() const override;
};

}  // namespace engine
