#pragma once

namespace engine {

class Controller;

// An on-screen button driving one button element of the touch controller. When invisible it
// still takes touches through its region.
class TouchButton {
 public:
  TouchButton(Controller& output, int element);

  bool visible = true;
  bool active() const { return active_; }
  // Turning it off lets go of a held touch first.
  void SetActive(bool value);
  bool isPressed() const { return held_; }
  int element() const { return element_; }

  void TouchBegin(long long finger);
  void TouchEnd(long long finger);
  void Release();

 private:
  Controller& output_;
  int element_;
  bool active_ = true;
  long long finger_ = 0;
  bool held_ = false;
};

}  // namespace engine
