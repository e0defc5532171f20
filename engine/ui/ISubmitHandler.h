#pragma once

#include "engine/ui/BaseEventData.h"

namespace engine {

// Told when the submit action is pressed while the object is selected. The data may be null.
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(BaseEventData* eventData) = 0;
};

}  // namespace engine
