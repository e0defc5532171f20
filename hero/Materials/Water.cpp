/*
 * Registers Water with the component registry as a derived AMaterial.
 */
#include "hero/Materials/Water.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Water, AMaterial);
