#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of radius about the offset.
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  void Fields(FieldIO& io) override;
  void BuildShapes(ShapeBuilder& builder) const override;
  std::uint64_t ShapeHash() const override;
};

}  // namespace engine
