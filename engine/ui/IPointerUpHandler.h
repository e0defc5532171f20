#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told when the pointer that pressed the object is released, wherever it is.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData* eventData) = 0;
};

}  // namespace engine
