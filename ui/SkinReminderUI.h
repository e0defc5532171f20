#pragma once

#include "engine/core/Component.h"

// Holds the new-skin reminder's place: remembers whether it is shown.
class SkinReminderUI : public engine::Component {
 public:
  void Toggle(bool toggleOn);
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
};
