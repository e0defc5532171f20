#pragma once

#include "engine/core/Component.h"

namespace engine {

// The UI's input module as a component on the object that owns the interface: the switch for
// mouse input into the running event system (fingers and the UI actions always reach it).
class UIInputModule : public Component {
 public:
  bool allowMouseInput() const;
  void SetAllowMouseInput(bool allow);
};

}  // namespace engine
