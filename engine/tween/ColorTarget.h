#pragma once

#include "engine/math/Color.h"

namespace engine {

// Something whose colour and alpha can be tweened (sprite and shape renderers, UI images).
// Implemented by components, so that a tween can tell when its target is gone.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetTweenColor() const = 0;
  virtual void SetTweenColor(Color value) = 0;
};

}  // namespace engine
