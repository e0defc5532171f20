#pragma once

#include <memory>

#include "engine/math/Vector2.h"

class AttackData;
class Character;

// Something that a hit reaches through its object's hit receiver.
class IHitable {
 public:
  virtual ~IHitable() = default;
  // striking is none when no character made the hit.
  virtual void Hit(Character* striking, const std::shared_ptr<AttackData>& attack, engine::Vector2 hitVector) = 0;
};
