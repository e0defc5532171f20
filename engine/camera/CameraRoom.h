#pragma once

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/math/Rect.h"
#include "engine/tween/Ease.h"

namespace engine {

// One room: the camera's view stays inside its rectangle (x, y the lower-left corner) while the
// rig is in it.
struct CameraRoom {
  std::string id;
  Rect dimensions{0.0f, 0.0f, 20.0f, 10.0f};
  float transitionDuration = 1.0f;
  Ease transitionEaseType = Ease::InOutSine;
  bool scaleCameraToFitRoom = false;  // the size becomes the one that fills the view with the room
  bool zoom = false;                  // the size becomes the rig's size divided by zoomScale
  float zoomScale = 1.5f;

  void Fields(FieldIO& io) {
    io.Field("id", id);
    io.Field("dimensions", dimensions);
    io.Field("transitionDuration", transitionDuration);
    io.Field("transitionEaseType", transitionEaseType);
    io.Field("scaleCameraToFitRoom", scaleCameraToFitRoom);
    io.Field("zoom", zoom);
    io.Field("zoomScale", zoomScale);
  }
};

}  // namespace engine
