/*
 * Registers Stone with the component registry as a derived AMaterial.
 */
#include "hero/Materials/Stone.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Stone, AMaterial);
