/*
 * Builds a capsule from a core segment and a radius. Segment derives both from the size and
 * direction, and BuildShapes turns them into circles and a box.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(CapsuleCollider2D, Collider2D);

void CapsuleCollider2D::Fields(FieldIO& io) {
  Collider2D::Fields(io);
  io.Field("size", size);
  io.Field("direction", direction);
}

void CapsuleCollider2D::Segment(Vector2& a, Vector2& b, float& radius) const {
  const float w = std::fabs(size.x);
  const float h = std::fabs(size.y);
  if (direction == Direction::Vertical) {
    radius = w * 0.5f;
    // The caps take one radius off each end. The default 0.5 by 1 gives radius 0.25 and half 0.25,
    // so the ends reach 0.5 from the centre. A width above the height clamps half to 0, leaving a
    // circle.
    const float half = std::max(h * 0.5f - radius, 0.0f);
    a = offset + Vector2{0.0f, -half};
    b = offset + Vector2{0.0f, half};
  } else {
    radius = h * 0.5f;
    const float half = std::max(w * 0.5f - radius, 0.0f);
    a = offset + Vector2{-half, 0.0f};
    b = offset + Vector2{half, 0.0f};
  }
}

void CapsuleCollider2D::BuildShapes(ShapeBuilder& builder) const {
  // Box2D has no capsule: two circles joined by a box.
  Vector2 a;
  Vector2 b;
  float radius = 0.0f;
  Segment(a, b, radius);
  builder.AddCircle(a, radius);
  // A segment without length needs no second circle or box.
  if (a == b) return;
  builder.AddCircle(b, radius);
  Vector2 center = (a + b) * 0.5f;
  Vector2 half = direction == Direction::Vertical ? Vector2{radius, (b.y - a.y) * 0.5f} : Vector2{(b.x - a.x) * 0.5f, radius};
  builder.AddBox(center, half);
}

std::uint64_t CapsuleCollider2D::ShapeHash() const {
  // Direction is hashed as well, since the same size gives another shape when turned.
  const float values[] = {size.x, size.y, direction == Direction::Vertical ? 0.0f : 1.0f};
  return HashFloats(BaseHash(), values, 3);
}

}  // namespace engine
