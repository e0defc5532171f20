#pragma once

#include <cstdint>

#include <box2d/box2d.h>

#include "engine/math/Vector2.h"
#include "engine/physics/ShapeProxy.h"

namespace engine {

// One convex piece of a solid shape near a moving actor, as the character step sees it: plain
// geometry plus the few facts about its owner that the move needs.
struct CharacterObstacle {
  // The owner (a collider): unique for the world's lifetime, never 0, shared by the owner's children.
  std::uint32_t id = 0;
  int child = 0;
  ShapeProxy shape;  // in the owner's body space
  b2Transform pose = b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
  // A one-way shape blocks only moves against its up, from contacts close to its up.
  bool oneWay = false;
  Vector2 oneWayUp = Vector2::up();
  // On a kinematic body: a push out of it is a platform's push.
  bool kinematic = false;
};

}  // namespace engine
