/*
 * Spawns a row of collectables and sends them along one path, spaced by time. Awake makes the
 * copies as children at this object's position and keeps them in allCollectables; Start then gives
 * each its own looping tween.
 */
#include "level/CogChain.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tweens.h"

void CogChain::Fields(engine::FieldIO& io) {
  io.Field("waypoints", waypoints);
  io.Field("collectableTemplate", collectableTemplate);
  io.Field("numCollectables", numCollectables);
  io.Field("loops", loops);
  io.Field("moveSpeed", moveSpeed);
}

void CogChain::Awake() {
  // A missing template matters only when copies are wanted; returning here leaves the list empty,
  // so Start moves nothing.
  if (numCollectables > 0 && !collectableTemplate.valid()) {
    engine::Log::Error("CogChain has no collectableTemplate", this);
    return;
  }
  for (int i = 0; i < numCollectables; ++i) {
    engine::GameObject* copy =
        engine::World::Instantiate(collectableTemplate, transform().position(), 0.0f, &gameObject());
    if (copy) allCollectables.emplace_back(copy);
  }
}

void CogChain::Start() {
  if (waypoints.empty()) return;
  std::vector<engine::Vector3> path;
  path.reserve(waypoints.size());
  for (const engine::Vector2& point : waypoints) path.push_back({point.x, point.y, 0.0f});
  for (std::size_t i = 0; i < allCollectables.size(); ++i) {
    engine::GameObject* copy = allCollectables[i].get();
    if (!copy) continue;
    // Waypoints are offsets from the copy's start, and moveSpeed is a speed, not a duration.
    engine::Tweens::Path(copy->transform(), path, moveSpeed, 3)
        .SetRelative(true)
        .SetSpeedBased(true)
        .SetLoops(loops, engine::LoopType::Restart)
        .SetDelay(0.5f * static_cast<float>(i));
  }
}

ENGINE_REGISTER_COMPONENT(CogChain);
