#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

// One contact of a character step, by obstacle id. The normal points from the obstacle toward the
// actor: a ceiling gives a downward normal, a wall on the right gives -right.
struct CharacterMoveContact {
  Vector2 normal{};
  Vector2 point{};
  std::uint32_t obstacle = 0;  // CharacterObstacle::id
  bool fromPlatform = false;   // a kinematic obstacle pushed the actor out of itself
};

}  // namespace engine
