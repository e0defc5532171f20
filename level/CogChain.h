#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

// Sends a row of pick-ups round a looping path, one after the other.
class CogChain : public engine::Component {
 public:
  std::vector<engine::Vector2> waypoints;  // relative to the chain's position
  engine::Template collectableTemplate;
  int numCollectables = 0;
  int loops = -1;          // forever
  float moveSpeed = 5.0f;  // units per second
  std::vector<engine::Ref<engine::GameObject>> allCollectables;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
};
