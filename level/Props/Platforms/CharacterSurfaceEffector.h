#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}

// A moving dynamic body that shoves the characters it touches with its own velocity.
class CharacterSurfaceEffector : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> body;

  void Awake() override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
};
