#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// What a character step needs to know of the actor besides its state: its capsule in world units
// (the core segment relative to the position, and the radius), its frame, and the controller's limits.
struct CharacterSettings {
  Vector2 segmentA{};
  Vector2 segmentB{};
  float radius = 0.0f;
  Vector2 up = Vector2::up();
  Vector2 right = Vector2::right();
  float maxStableSlopeAngle = 60.0f;  // degrees; steeper ground is unstable
  float maxGroundAngle = 85.0f;       // degrees; steeper than this is no ground at all
  float groundSnapDistance = 0.2f;    // how far a grounded actor follows the ground down
  float skinWidth = 0.01f;            // the gap the actor keeps from solid shapes
};

}  // namespace engine
