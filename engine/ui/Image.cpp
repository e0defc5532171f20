/*
 * Registers Image, lists its fields after those of Graphic, and works out the sprite's size in
 * canvas units.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(Image, Graphic);

void Image::Fields(FieldIO& io) {
  Graphic::Fields(io);
  io.Field("sprite", sprite);
  io.Field("imageType", type);  // "type" names the component in a scene
  io.Field("fillMethod", fillMethod);
  io.Field("fillOrigin", fillOrigin);
  io.Field("fillAmount", fillAmount);
  io.Field("preserveAspect", preserveAspect);
}

Vector2 Image::NativeSize() const {
  if (sprite.empty() || sprite.rect.width <= 0.0f || sprite.pixelsPerUnit <= 0.0f) return {};
  // A sprite 64 wide at 50 pixels per unit gets a factor of 2 and a native width of 128.
  const float k = 100.0f / sprite.pixelsPerUnit;
  return {sprite.rect.width * k, sprite.rect.height * k};
}

}  // namespace engine
