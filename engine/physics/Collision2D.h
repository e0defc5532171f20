#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/ContactPoint2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

// What a collision callback receives. collider is the other side, otherCollider the receiver's own;
// the pointers are valid for the duration of the callback only.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;       // the other side's body, if any
  Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body, if any
  GameObject* gameObject = nullptr;       // the other side's object
  Vector2 relativeVelocity{};             // other minus own
  std::vector<ContactPoint2D> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
