/*
 * Registers the abstract base from which the concrete ground materials derive.
 */
#include "hero/Materials/AMaterial.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AMaterial);
