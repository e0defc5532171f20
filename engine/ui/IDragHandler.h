#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told every frame a dragging pointer moves.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData* eventData) = 0;
};

}  // namespace engine
