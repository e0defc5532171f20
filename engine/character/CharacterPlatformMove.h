#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// How a platform's pose changed during the current step: what carries an actor standing on it.
// Rotations in degrees, about the platform's position.
struct CharacterPlatformMove {
  Vector2 fromPosition{};
  float fromRotation = 0.0f;
  Vector2 toPosition{};
  float toRotation = 0.0f;
};

}  // namespace engine
