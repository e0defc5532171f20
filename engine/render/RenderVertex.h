#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// One corner of a drawn triangle: screen pixels (y down), colour, texture coordinate (0..1).
struct RenderVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

}  // namespace engine
