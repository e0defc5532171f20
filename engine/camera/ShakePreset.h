#pragma once

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/math/Vector2.h"

namespace engine {

// A named shake: how far (world units per axis), how long and how often it changes direction.
struct ShakePreset {
  std::string name;
  Vector2 strength{0.5f, 0.5f};
  float duration = 0.5f;
  float vibrato = 15.0f;  // direction changes per second
  float smoothness = 0.1f;  // 0..1: how much each change is eased towards

  void Fields(FieldIO& io) {
    io.Field("name", name);
    io.Field("strength", strength);
    io.Field("duration", duration);
    io.Field("vibrato", vibrato);
    io.Field("smoothness", smoothness);
  }
};

}  // namespace engine
