/*
 * Registers LayoutElement and lists its size overrides; LayoutUtility reads them whenever a group
 * measures a child, taking zero as a real override.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LayoutElement);

void LayoutElement::Fields(FieldIO& io) {
  io.Field("ignoreLayout", ignoreLayout);
  io.Field("minWidth", minWidth);
  io.Field("minHeight", minHeight);
  io.Field("preferredWidth", preferredWidth);
  io.Field("preferredHeight", preferredHeight);
  io.Field("flexibleWidth", flexibleWidth);
  io.Field("flexibleHeight", flexibleHeight);
}

}  // namespace engine
