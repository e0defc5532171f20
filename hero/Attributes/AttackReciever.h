#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class AttackData;
class Character;
class IHitable;

// Passes every hit that reaches its object on to the hit takers of the object and its children.
class AttackReciever : public engine::Component {
 public:
  std::vector<engine::Ref<IHitable>> hitables;

  void Awake() override;

  // Nothing while the receiver is not active and enabled.
  virtual void Hit(Character* striking, const std::shared_ptr<AttackData>& attack, engine::Vector2 hitVector);
  void Hit(const std::shared_ptr<AttackData>& attack, engine::Vector2 hitVector);
};
