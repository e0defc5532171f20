#pragma once

#include "engine/math/Rect.h"

namespace engine {

class TouchJoystick;
class TouchButton;

// A screen rectangle (pixels, y down) that takes touches for one stick or button.
class TouchRegion {
 public:
  TouchRegion(Rect area, TouchJoystick* joystick, TouchButton* button) : rect(area), joystick_(joystick), button_(button) {}

  Rect rect;
  // Regions of a higher priority take a touch before lower ones, wherever they were added.
  int priority = 0;
  bool active() const { return active_; }
  // Turning it off lets go of the touch it routes.
  void SetActive(bool value);
  TouchJoystick* joystick() const { return joystick_; }
  TouchButton* button() const { return button_; }

  bool Accepts(float x, float y) const;

 private:
  friend class TouchController;  // forgets a widget that is removed
  TouchJoystick* joystick_;
  TouchButton* button_;
  bool active_ = true;
};

}  // namespace engine
