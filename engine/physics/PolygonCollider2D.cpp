/*
 * Supplies a convex polygon shape to the collider base: its points are offset, then handed to the
 * builder, while the shape hash comes from the points before that shift.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(PolygonCollider2D, Collider2D);

void PolygonCollider2D::Fields(FieldIO& io) {
  Collider2D::Fields(io);
  io.Field("points", points);
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) const {
  std::vector<Vector2> moved = OffsetPoints(points);
  // A refused polygon is only logged, so the component stays without a shape.
  if (!builder.AddPolygon(moved)) {
    Log::Error("PolygonCollider2D on \"" + gameObject().name + "\": needs 3 to 8 points enclosing an area; it has no shape",
               &gameObject());
  }
}

std::uint64_t PolygonCollider2D::ShapeHash() const {
  return PointsHash(points);
}

}  // namespace engine
