/*
 * Registers Dirt with the component registry as a derived AMaterial.
 */
#include "hero/Materials/Dirt.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Dirt, AMaterial);
