#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told when a pointer is pressed and released over the same object.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData* eventData) = 0;
};

}  // namespace engine
