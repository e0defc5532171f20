/*
 * Describes a circle to the physics code through its saved radius, one circle shape and a digest.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(CircleCollider2D, Collider2D);

void CircleCollider2D::Fields(FieldIO& io) {
  Collider2D::Fields(io);
  io.Field("radius", radius);
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) const { builder.AddCircle(offset, radius); }

// The radius is the only value that BaseHash does not already cover.
std::uint64_t CircleCollider2D::ShapeHash() const { return HashFloats(BaseHash(), &radius, 1); }

}  // namespace engine
