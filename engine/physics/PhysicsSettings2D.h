#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// The world gravity while this component lives: set when it is created, and the gravity it
// replaced put back when it is destroyed. One on a persistent manager gives the game's default;
// one in a scene overrides it for that scene only.
class PhysicsSettings2D : public Component {
 public:
  Vector2 gravity{0.0f, -9.81f};

  void Fields(FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  Vector2 replaced_{};
  bool applied_ = false;
};

}  // namespace engine
