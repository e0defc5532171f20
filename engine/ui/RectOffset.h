#pragma once

#include "engine/core/FieldIO.h"

namespace engine {

// Padding inside a layout group, in canvas units.
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  void Fields(FieldIO& io) {
    io.Field("left", left);
    io.Field("right", right);
    io.Field("top", top);
    io.Field("bottom", bottom);
  }
};

}  // namespace engine
