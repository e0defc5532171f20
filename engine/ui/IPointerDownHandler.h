#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told when a pointer is pressed over the object.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData* eventData) = 0;
};

}  // namespace engine
