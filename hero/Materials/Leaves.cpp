/*
 * Registers Leaves with the component registry as a derived AMaterial.
 */
#include "hero/Materials/Leaves.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Leaves, AMaterial);
