#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody2D;
}

// A body that waits, still, until it comes into view, then rolls off the way it moves; out of
// view again it goes back to its start and leaves play.
class Tumbler : public engine::Component {
 public:
  float xVelocity = -6.0f;
  engine::Ref<engine::Rigidbody2D> body;
  engine::Vector3 startingPosition{};

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  void OnBecameVisible();
  void OnBecameInvisible();

 private:
  struct Watch {
    engine::Ref<engine::Component> renderer;
    engine::Event<>::Id visible = 0;
    engine::Event<>::Id invisible = 0;
  };
  std::vector<Watch> watched_;
};
