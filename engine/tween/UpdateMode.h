#pragma once

namespace engine {

// Which clock advances a tween.
enum class UpdateMode {
  Scaled,    // every frame, on scaled time (the default)
  Unscaled,  // every frame, on real time: keeps moving while the game is paused
  Manual,    // only through Tweens::ManualUpdate, called from the game manager's physics step
};

}  // namespace engine
