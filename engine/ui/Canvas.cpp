/*
 * Works out how far a canvas is scaled to fit the screen, and whether it is the topmost canvas of
 * its tree. The scale is computed from the current fields on each call, so a change to them needs
 * no refresh.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

void Canvas::Fields(FieldIO& io) {
  io.Field("renderMode", renderMode);
  io.Field("sortingOrder", sortingOrder);
  io.Field("referenceResolution", referenceResolution);
  io.Field("matchWidthOrHeight", matchWidthOrHeight);
  io.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  // Keeps zero and negative sizes away from the division and the logarithm.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  // Blended in log space so that a match of 0.5 treats halving and doubling alike.
  const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  const float m = matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
  // A 3840x1080 screen on a 1920x1080 reference has logs 1 and 0: match 0 gives 2, match 1 gives
  // 1, and 0.5 gives about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas does not find itself.
  for (Transform* p = gameObject().transform().parent(); p; p = p->parent()) {
    if (p->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

}  // namespace engine
