/*
 * Works out a mask's world box: the offset goes through the object's transform to give the centre,
 * while the size takes the scale alone.
 */
#include "engine/render/SpriteMask.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteMask);

void SpriteMask::Fields(FieldIO& io) {
  io.Field("size", size);
  io.Field("offset", offset);
}

Rect SpriteMask::worldRect() const {
  const Vector3 centre = transform().TransformPoint({offset.x, offset.y, 0.0f});
  const Vector3 scale = transform().lossyScale();
  // A mirrored object has a negative scale; size 1 at scale -2 must still give a width of 2.
  const float w = std::fabs(size.x * scale.x);
  const float h = std::fabs(size.y * scale.y);
  return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

}  // namespace engine
