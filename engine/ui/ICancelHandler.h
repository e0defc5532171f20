#pragma once

#include "engine/ui/BaseEventData.h"

namespace engine {

// Told when the cancel action is pressed while the object is selected. The data may be null.
class ICancelHandler {
 public:
  virtual ~ICancelHandler() = default;
  virtual void OnCancel(BaseEventData* eventData) = 0;
};

}  // namespace engine
