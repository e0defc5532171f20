#pragma once

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

// One stop of a camera cinematic: reach the target in easeInDuration, hold on it for holdDuration.
struct CinematicTarget {
  Ref<GameObject> targetTransform;
  float easeInDuration = 1.0f;
  float holdDuration = 1.0f;
  float zoom = 1.0f;  // the size is divided by it; 0 or less reads as 1
  Ease easeType = Ease::InOutSine;

  void Fields(FieldIO& io) {
    io.Field("targetTransform", targetTransform);
    io.Field("easeInDuration", easeInDuration);
    io.Field("holdDuration", holdDuration);
    io.Field("zoom", zoom);
    io.Field("easeType", easeType);
  }
};

}  // namespace engine
