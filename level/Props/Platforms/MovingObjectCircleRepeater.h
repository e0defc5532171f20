#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class MovingObjectCircle;

// Spreads objects evenly around its circle mover's circle; an object listed again is copied.
class MovingObjectCircleRepeater : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> objectsToMove;
  engine::Ref<MovingObjectCircle> source;
  std::vector<engine::Ref<engine::GameObject>> finalObjects;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
};
