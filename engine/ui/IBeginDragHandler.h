#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told when a pressed pointer starts to move far enough to drag.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData* eventData) = 0;
};

}  // namespace engine
