/*
 * Registers Metal with the component registry as a derived AMaterial.
 */
#include "hero/Materials/Metal.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Metal, AMaterial);
