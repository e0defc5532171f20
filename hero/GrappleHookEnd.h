#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
}

class GrappleHook;

// The hook's tip: what it touches while the hook is out gets the attach test.
class GrappleHookEnd : public engine::Component {
 public:
  int triggerMask = 0;  // layers the tip reacts to
  engine::Ref<engine::Collider2D> collide;
  engine::Ref<GrappleHook> grapple;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
