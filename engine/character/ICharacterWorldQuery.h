#pragma once

#include <cstdint>
#include <vector>

#include "engine/character/CharacterObstacle.h"
#include "engine/character/CharacterPlatformMove.h"
#include "engine/math/Vector2.h"

namespace engine {

// What a character step asks of the world. The exact tests (casts, distances) run on the
// obstacles' geometry in the step itself; the world answers only which shapes are near, and
// how the ground moved.
class ICharacterWorldQuery {
 public:
  virtual ~ICharacterWorldQuery() = default;
  // The solid shapes the actor can touch with its bounds inside [lo, hi] (a superset is fine),
  // ordered by id, then child. Not the actor itself, no trigger, only what its layer collides with.
  // The list is the world's and stays valid until the next Gather.
  virtual const std::vector<CharacterObstacle>& Gather(Vector2 lo, Vector2 hi) = 0;
  // The centre of the bounds of the whole owner of an obstacle from the last Gather: where a push
  // out of a deep overlap starts.
  virtual Vector2 Center(const CharacterObstacle& obstacle) const = 0;
  // How the ground (an obstacle id) moved during this step, when it is a platform that moved.
  virtual bool GroundMove(std::uint32_t ground, CharacterPlatformMove& move) const = 0;
};

}  // namespace engine
