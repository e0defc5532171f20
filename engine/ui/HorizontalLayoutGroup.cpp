/*
 * Registers the row layout; measuring and arranging are inherited from its base.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup);

}  // namespace engine
