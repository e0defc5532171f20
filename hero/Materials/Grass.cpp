/*
 * Registers Grass with the component registry as a derived AMaterial.
 */
#include "hero/Materials/Grass.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Grass, AMaterial);
