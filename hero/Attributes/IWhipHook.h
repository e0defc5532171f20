#pragma once

#include "engine/math/Vector3.h"
#include "hero/Attributes/WhipHookType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Hero;

// The contract between the grappling hook and everything it can hold.
class IWhipHook {
 public:
  virtual ~IWhipHook() = default;
  virtual engine::GameObject& gameObject() const = 0;
  virtual engine::Transform& transform() const = 0;
  // Whether the object still holds the hook; the hook lets go as soon as this reads false.
  virtual bool whipAttached() const = 0;
  virtual void SetWhipAttached(bool value) = 0;
  virtual WhipHookType GetWhipHookType() = 0;
  // The world point the hook sticks to and the hero is pulled to.
  virtual engine::Vector3 GetAttachPoint() = 0;
  virtual void AttachWhip(Hero& hero) = 0;
  virtual void UpdateWhip(Hero& hero) = 0;
  virtual void DetachWhip(Hero& hero) = 0;
};
