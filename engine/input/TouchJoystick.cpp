/*
 * Turns one finger's position into a stick value and writes it to two axis elements of the output
 * controller. The finger that begins on an idle stick owns it until it ends or Release is called;
 * other fingers are ignored meanwhile.
 */
#include "engine/input/TouchJoystick.h"

#include "engine/input/Controller.h"

namespace engine {

TouchJoystick::TouchJoystick(Controller& output, int xElement, int yElement)
    : output_(output), xElement_(xElement), yElement_(yElement) {}

void TouchJoystick::SetActive(bool value) {
  // A stick hidden while held must not leave its action (or a hold flag) stuck on.
  if (!value) Release();
  active_ = value;
}

void TouchJoystick::TouchBegin(long long finger, Vector2 position) {
  if (!active_ || held_) return;
  held_ = true;
  finger_ = finger;
  if (moveToTouchPosition) center = position;
  if (hideWhenIdle) visible = true;
  // Needs held_ and finger_ set above, or it returns at once; run before the event so listeners
  // already read the new value.
  TouchMove(finger, position);
  onTouchDown_.Invoke();
}

void TouchJoystick::TouchMove(long long finger, Vector2 position) {
  if (!held_ || finger != finger_) return;
  Vector2 delta = position - center;
  const float r = radius > 1e-3f ? radius : 1e-3f;
  const float length = delta.magnitude();
  if (followTouch && length > r) {
    // With r at 100 and the finger 150 pixels out, the centre moves a third of delta, 50 pixels,
    // which leaves the finger exactly on the rim.
    center += delta * (1.0f - r / length);
    delta = position - center;
  }
  value_ = Vector2{delta.x / r, -delta.y / r};
  if (value_.magnitude() > 1.0f) value_ = value_.normalized();
  write();
}

void TouchJoystick::TouchEnd(long long finger) {
  if (!held_ || finger != finger_) return;
  Release();
}

void TouchJoystick::Release() {
  if (!held_) return;
  held_ = false;
  value_ = {};
  write();
  if (hideWhenIdle) visible = false;
  onTouchUp_.Invoke();
}

void TouchJoystick::write() {
  output_.SetAxis(xElement_, value_.x);
  output_.SetAxis(yElement_, value_.y);
}

}  // namespace engine
