/*
 * Keeps one element of the output controller pressed while a finger holds the button. The first
 * finger takes it, and others are ignored until that finger ends or the button is released or
 * turned off.
 */
#include "engine/input/TouchButton.h"

#include "engine/input/Controller.h"

namespace engine {

TouchButton::TouchButton(Controller& output, int element) : output_(output), element_(element) {}

void TouchButton::SetActive(bool value) {
  if (!value) Release();
  active_ = value;
}

void TouchButton::TouchBegin(long long finger) {
  if (!active_ || held_) return;
  held_ = true;
  finger_ = finger;
  output_.SetButton(element_, true);
}

void TouchButton::TouchEnd(long long finger) {
  if (held_ && finger == finger_) Release();
}

void TouchButton::Release() {
  if (!held_) return;
  held_ = false;
  output_.SetButton(element_, false);
}

}  // namespace engine
