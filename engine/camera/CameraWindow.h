#pragma once

#include "engine/camera/CameraRigExtension.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The dead zone: while the followed point stays inside this rectangle around the camera, the
// camera does not follow it; when it leaves, the camera moves just enough to keep it on the edge.
// The rectangle is in fractions of the view: x, y are the centre's offset, width and height its size.
class CameraWindow : public CameraRigExtension {
 public:
  Rect cameraWindowRect{0.0f, 0.0f, 0.3f, 0.3f};

  void Fields(FieldIO& io) override;
  float height() const { return cameraWindowRect.height; }
  void SetHeight(float value) { cameraWindowRect.height = value < 0.0f ? 0.0f : value; }

  // Where the camera should go to keep point inside the window around cameraPosition.
  Vector2 Apply(Vector2 cameraPosition, Vector2 point, Vector2 viewSize) const;
};

}  // namespace engine
