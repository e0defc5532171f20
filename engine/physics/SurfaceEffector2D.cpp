/*
 * Registers the component and binds its speed to the field of that name.
 */
#include "engine/physics/SurfaceEffector2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SurfaceEffector2D);

void SurfaceEffector2D::Fields(FieldIO& io) { io.Field("speed", speed); }

}  // namespace engine
