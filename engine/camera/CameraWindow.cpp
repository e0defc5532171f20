/*
 * Shifts a camera position by just the distance a point lies beyond a window sized relative to the
 * view, on each axis separately.
 */
#include "engine/camera/CameraWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraWindow);

void CameraWindow::Fields(FieldIO& io) { io.Field("cameraWindowRect", cameraWindowRect); }

Vector2 CameraWindow::Apply(Vector2 cameraPosition, Vector2 point, Vector2 viewSize) const {
  const Vector2 centre{cameraPosition.x + cameraWindowRect.x * viewSize.x, cameraPosition.y + cameraWindowRect.y * viewSize.y};
  const float halfW = cameraWindowRect.width * viewSize.x * 0.5f;
  const float halfH = cameraWindowRect.height * viewSize.y * 0.5f;
  Vector2 out = cameraPosition;
  // With a view 10 wide, a window width of 0.3 and the camera at 0, the edge is at 1.5, so a point
  // at 2 moves the camera by 0.5.
  if (point.x > centre.x + halfW) out.x += point.x - (centre.x + halfW);
  else if (point.x < centre.x - halfW) out.x += point.x - (centre.x - halfW);
  if (point.y > centre.y + halfH) out.y += point.y - (centre.y + halfH);
  else if (point.y < centre.y - halfH) out.y += point.y - (centre.y - halfH);
  return out;
}

}  // namespace engine
