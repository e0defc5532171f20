#pragma once

#include "engine/ui/BaseEventData.h"

namespace engine {

// Told when the object stops being the selection. The data may be null.
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData* eventData) = 0;
};

}  // namespace engine
