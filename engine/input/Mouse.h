#pragma once

#include "engine/input/Controller.h"

namespace engine {

// The mouse: movement and wheel as axes (reset every frame), buttons, and the pointer position.
class Mouse : public Controller {
 public:
  Mouse();

  // Backends report motion in pixels (y down, as SDL gives it).
  void AddMotion(float dx, float dy);
  void AddWheel(float amount);
  void SetPosition(float x, float y);
  float x() const { return x_; }
  float y() const { return y_; }
  // Whether a backend has reported a position yet (headless runs have no pointer on screen).
  bool hasPosition() const { return hasPosition_; }

 protected:
  void afterSnapshot() override;

 private:
  float x_ = 0.0f;
  float y_ = 0.0f;
  bool hasPosition_ = false;
};

}  // namespace engine
