#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace engine {

class Controller;

// An on-screen stick. Screen pixels, y down; its output (up and right positive, length at most
// 1) goes into two axis elements of the touch controller.
class TouchJoystick {
 public:
  TouchJoystick(Controller& output, int xElement, int yElement);

  bool hideWhenIdle = false;
  bool moveToTouchPosition = false;
  bool followTouch = false;
  bool visible = true;
  float radius = 120.0f;
  Vector2 center;  // where the stick rests and measures from

  bool active() const { return active_; }
  // Turning it off lets go of a held touch first (with its touch-up).
  void SetActive(bool value);
  bool isPressed() const { return held_; }
  Vector2 value() const { return value_; }

  Event<>& onTouchDown() { return onTouchDown_; }
  Event<>& onTouchUp() { return onTouchUp_; }

  // Touch routing (from a region).
  void TouchBegin(long long finger, Vector2 position);
  void TouchMove(long long finger, Vector2 position);
  void TouchEnd(long long finger);
  void Release();

 private:
  void write();

  Controller& output_;
  int xElement_;
  int yElement_;
  bool active_ = true;
  long long finger_ = 0;
  bool held_ = false;
  Vector2 value_;
  Event<> onTouchDown_;
  Event<> onTouchUp_;
};

}  // namespace engine
