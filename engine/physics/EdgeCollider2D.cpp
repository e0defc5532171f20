/*
 * Turns a list of points into an open Box2D chain moved by the collider's offset, and hashes the
 * same points, so that editing them at run time makes the world's next sync rebuild the chain.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(EdgeCollider2D, Collider2D);

void EdgeCollider2D::Fields(FieldIO& io) {
  Collider2D::Fields(io);
  io.Field("points", points);
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const {
  std::vector<Vector2> moved = OffsetPoints(points);
  if (!builder.AddChain(moved, false)) {
    Log::Error("EdgeCollider2D on \"" + gameObject().name + "\": needs 2 or more distinct points; it has no shape",
               &gameObject());
  }
}

std::uint64_t EdgeCollider2D::ShapeHash() const {
  return PointsHash(points);
}

}  // namespace engine
