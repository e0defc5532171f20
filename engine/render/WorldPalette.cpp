#include "engine/render/WorldPalette.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/render/Camera.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(WorldPalette);

void WorldPalette::Fields(FieldIO& io) { io.Field("backgroundColor", backgroundColor); }

// On start rather than when made: the scene's camera may be made after the backdrop.
void WorldPalette::Start() { Apply(); }

bool WorldPalette::Apply() const {
  Camera* camera = Camera::main();
  if (!camera) return false;
  camera->backgroundColor = backgroundColor;
  return true;
}

}  // namespace engine
