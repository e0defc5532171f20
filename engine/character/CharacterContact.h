#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"

namespace engine {

// One contact of an actor's last move. The normal points from the obstacle toward the actor:
// a ceiling gives a downward normal, a wall on the right gives -right.
struct CharacterContact {
  Vector2 normal{};
  Vector2 point{};
  Ref<Collider2D> collider;
  Ref<GameObject> gameObject;  // the collider's body object, or its own
  int layer = 0;
  bool fromPlatform = false;  // a moving platform pushed the actor out of itself
};

}  // namespace engine
