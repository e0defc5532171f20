#pragma once

#include "engine/tween/Ease.h"

namespace engine {

// Evaluates an ease at t in 0..1: 0 gives 0 and 1 gives 1 for every curve (elastic and back
// overshoot in between).
class Easing {
 public:
  static float Evaluate(Ease ease, float t);
};

}  // namespace engine
