/*
 * Tests whether a screen point is inside an active region; turning the region off releases its
 * widgets, whichever region routed their touch.
 */
#include "engine/input/TouchRegion.h"

#include "engine/input/TouchButton.h"
#include "engine/input/TouchJoystick.h"

namespace engine {

void TouchRegion::SetActive(bool value) {
  if (!value) {
    if (joystick_) joystick_->Release();
    if (button_) button_->Release();
  }
  active_ = value;
}

bool TouchRegion::Accepts(float x, float y) const { return active_ && rect.Contains({x, y}); }

}  // namespace engine
