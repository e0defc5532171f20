/*
 * Registers the effector as a component and lets field IO read or write its switch.
 */
#include "engine/physics/PlatformEffector2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PlatformEffector2D);

void PlatformEffector2D::Fields(FieldIO& io) { io.Field("useOneWay", useOneWay); }

}  // namespace engine
