#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// A shot an attack makes: placed, then sent on its way. The level's projectiles answer it, so an
// attack can fire one without knowing the level's types.
class IProjectile {
 public:
  virtual ~IProjectile() = default;
  // Sends the shot from the position along the direction (a zero direction leaves it in place)
  // at the speed, for the lifetime in seconds; a shot not yet in play is brought into play.
  virtual void Fire(engine::Vector3 position, engine::Vector2 direction, float speed, float lifetime) = 0;
};
