#pragma once

#include "engine/character/CharacterSettings.h"
#include "engine/character/CharacterState.h"
#include "engine/math/Vector2.h"

namespace engine {

class ICharacterWorldQuery;

// The kinematic character controller's step, a pure function of the state, the settings, the
// world's answers, the velocity and dt. One step: carried by the ground if it moved, pushed out of
// what moved into the actor, moved by velocity * dt with collide-and-slide over the planes it meets,
// then a ground probe (snapping down while grounded unless rising or forced off the ground), edge
// and wall detection, and the one-way shapes it is now inside of.
// Without a world (the collider is off) the actor moves freely and touches nothing.
class CharacterMotor {
 public:
  static CharacterState Step(const CharacterState& state, const CharacterSettings& settings,
                             ICharacterWorldQuery* world, Vector2 velocity, float dt);
  // The same step, updating the state in place (no copies of its lists).
  static void Advance(CharacterState& state, const CharacterSettings& settings, ICharacterWorldQuery* world,
                      Vector2 velocity, float dt);

  // No sweep; the actor is there at once and passes through no one-way shape any more.
  static void Teleport(CharacterState& state, Vector2 position);
  static void ForceGrounded(CharacterState& state);
  // Clears grounding and keeps the next move from snapping to the ground.
  static void ForceNotGrounded(CharacterState& state);
};

}  // namespace engine
