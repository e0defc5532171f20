#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class BossBotShootTarget;

// One laser volley of the boss: where it hovers, how long each shot warms up and fires, what it
// shoots in turn (an empty entry is the hero) and what it follows afterwards.
class BossBotShootMarkers : public engine::Component {
 public:
  engine::Ref<engine::GameObject> followPositionTransfrom;
  float laserWarmupTime = 1.0f;
  float laserActiveTime = 1.0f;
  std::vector<engine::Ref<BossBotShootTarget>> targetsToShoot;
  float timeBetweenTargets = 0.5f;
  engine::Ref<engine::GameObject> afterShootFollowTransform;

  void Fields(engine::FieldIO& io) override;
};
