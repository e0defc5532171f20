#pragma once

#include "engine/core/Component.h"

// Holds the control-remapping screen's place: a panel that opens by activation; closing it goes
// back to the options screen.
class ControlMapper : public engine::Component {
 public:
  void Close();
};
