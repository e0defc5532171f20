/*
 * Finds the active camera and converts points between world, viewport and screen space. The
 * conversions all rest on viewRect, which is worked out afresh from the transform, the
 * orthographic size and the screen's aspect. Screen conversions go through viewport space, where
 * the view spans 0 to 1 on both axes.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

void Camera::Fields(FieldIO& io) {
  io.Field("orthographicSize", orthographicSize);
  io.Field("backgroundColor", backgroundColor);
}

Camera* Camera::main() {
  // The first active object's first camera, if that one is enabled.
  Camera* found = nullptr;
  // The object whose first camera was already judged. This relies on an object's cameras being
  // visited one after another; a disabled first camera thus rules out the ones behind it, while
  // one awaiting destruction is passed over before it counts.
  const GameObject* last = nullptr;
  Engine::Current().objects().ForEachComponentOfType<Camera>([&](Camera* c) {
    if (c->destroyRequested()) return false;
    const GameObject& g = c->gameObject();
    if (&g == last) return false;
    last = &g;
    if (g.destroyRequested() || !g.activeInHierarchy() || !c->enabled()) return false;
    found = c;
    return true;
  });
  return found;
}

float Camera::aspect() const {
  // At least one pixel, so a zero-height screen does not divide by zero.
  const int h = std::max(1, Screen::height());
  return static_cast<float>(std::max(1, Screen::width())) / static_cast<float>(h);
}

Rect Camera::viewRect() const {
  const Vector3 p = transform().position();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  // The rectangle starts at the lower left corner: size 5 and aspect 2 at the origin give (-10,
  // -5, 20, 10).
  return {p.x - halfW, p.y - halfH, halfW * 2.0f, halfH * 2.0f};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Rect r = viewRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Rect r = viewRect();
  // An empty view divides by 1 instead of 0, keeping the result finite.
  const float w = r.width > 0.0f ? r.width : 1.0f;
  const float h = r.height > 0.0f ? r.height : 1.0f;
  return {(world.x - r.x) / w, (world.y - r.y) / h, world.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const float w = static_cast<float>(std::max(1, Screen::width()));
  const float h = static_cast<float>(std::max(1, Screen::height()));
  // On a 1920 by 1080 screen, pixel (960, 270) becomes viewport (0.5, 0.25).
  return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

}  // namespace engine
