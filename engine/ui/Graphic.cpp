/*
 * Registers Graphic and passes its authored colour and raycast flag to FieldIO, leaving the tint
 * out.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Graphic);

void Graphic::Fields(FieldIO& io) {
  io.Field("color", color);
  io.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
