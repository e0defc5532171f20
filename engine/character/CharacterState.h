#pragma once

#include <cstdint>
#include <vector>

#include "engine/character/CharacterMoveContact.h"
#include "engine/math/Vector2.h"

namespace engine {

// Everything a character step reads and writes besides its input: plain values, no scene.
struct CharacterState {
  Vector2 position{};
  bool grounded = false;
  bool wasGrounded = false;
  bool stable = false;
  bool wasStable = false;
  // The last move's result, untouched by the forcing operations: the next step's "was".
  bool lastGrounded = false;
  bool lastStable = false;
  Vector2 groundNormal = Vector2::up();
  std::uint32_t ground = 0;  // the obstacle stood on (CharacterObstacle::id), 0 for none
  float slopeAngle = 0.0f;
  bool onEdge = false;
  float edgeAngle = 0.0f;
  bool hitWall = false;
  // Set by ForceNotGrounded: the next move does not snap to the ground.
  bool snapDisabled = false;
  std::vector<CharacterMoveContact> contacts;
  // One-way obstacles the actor is inside of, passing through them.
  std::vector<std::uint32_t> passing;
};

}  // namespace engine
