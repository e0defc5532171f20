#pragma once

#include "engine/ui/BaseEventData.h"

namespace engine {

// Told when the object becomes the selection. The data may be null (an event sent by hand).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData* eventData) = 0;
};

}  // namespace engine
