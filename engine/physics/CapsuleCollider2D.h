#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A capsule of size (width, height) along its direction, centred on the offset.
class CapsuleCollider2D : public Collider2D {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1 };

  Vector2 size{0.5f, 1.0f};
  Direction direction = Direction::Vertical;

  void Fields(FieldIO& io) override;
  void BuildShapes(ShapeBuilder& builder) const override;
  std::uint64_t ShapeHash() const override;
  // The core segment in the object's local space (before scale) and the radius.
  void Segment(Vector2& a, Vector2& b, float& radius) const;
};

}  // namespace engine
