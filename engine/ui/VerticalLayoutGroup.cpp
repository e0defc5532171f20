/*
 * Registers the vertical layout group with its base for the component registry.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup);

}  // namespace engine
