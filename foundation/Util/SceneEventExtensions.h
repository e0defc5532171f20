#pragma once

#include "engine/core/SceneEvent.h"

// Small helpers over scene events.
class SceneEventExtensions {
 public:
  // The listeners of a scene event, authored and added at run time together.
  static int GetListenerNumber(const engine::SceneEvent& sceneEvent) { return sceneEvent.GetListenerNumber(); }
};
