#pragma once

#include "engine/core/Component.h"

namespace engine {

class CharacterActor;

// Behaviour that drives an actor: bound once by the controller, then stepped once per simulation
// step (while active and enabled), before the actor moves by the velocity it set.
class CharacterBehaviour : public Component {
 public:
  virtual void Initialize(CharacterActor& actor);
  virtual void UpdateBehaviour(float dt);
};

}  // namespace engine
