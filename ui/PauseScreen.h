#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

// Holds the pause menu's place: open while enabled; disabling it closes it, and its object goes
// inactive once the (here empty) exit time has passed on real time.
class PauseScreen : public engine::Component {
 public:
  static constexpr float k_AnimTimeOut = 10.0f / 60.0f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::TweenHandle closing_;
};
