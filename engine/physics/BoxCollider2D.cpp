/*
 * Describes a box to the physics code: its saved fields, its shape and the digest that reflects
 * its dimensions.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(BoxCollider2D, Collider2D);

void BoxCollider2D::Fields(FieldIO& io) {
  Collider2D::Fields(io);
  io.Field("size", size);
}

// AddBox is given half extents, so the default 1 by 1 size passes 0.5 by 0.5.
void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const { builder.AddBox(offset, size * 0.5f); }

std::uint64_t BoxCollider2D::ShapeHash() const {
  const float values[] = {size.x, size.y};
  return HashFloats(BaseHash(), values, 2);
}

}  // namespace engine
