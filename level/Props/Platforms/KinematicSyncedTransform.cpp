/*
 * Turns pose changes made directly on the transform into body moves, step by step. Start() settles
 * the layer, keeping three special ones and replacing the rest.
 */
#include "level/Props/Platforms/KinematicSyncedTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/Util/Constants.h"

ENGINE_REGISTER_COMPONENT_DERIVED(KinematicSyncedTransform, KinematicPlatform);

void KinematicSyncedTransform::Start() {
  engine::GameObject& self = gameObject();
  const int layer = self.layer();
  if (layer != Constants::ONE_WAY_PLATFORMS_LAYER && layer != Constants::WHIPPABLE_LAYER &&
      layer != Constants::TRIGGER_LAYER) {
    self.SetLayer(Constants::DYNAMIC_OBSTACLE_LAYER);
  }
}

void KinematicSyncedTransform::UpdateKinematicActor(float dt) {
  KinematicPlatform::UpdateKinematicActor(dt);
  const engine::Vector3 at = transform().position();
  const engine::Vector2 target{at.x, at.y};
  const float turn = transform().rotation();
  if (hasLast_) {
    // Stepping back first gives the move its full distance: from a last x of 2 to a new 2.5, the
    // body travels 0.5. The first step has no earlier pose to return to.
    transform().SetPosition({lastPosition_.x, lastPosition_.y, at.z});
    transform().SetRotation(lastRotation_);
  }
  MovePosition(target);
  MoveRotation(turn);
  lastPosition_ = target;
  lastRotation_ = turn;
  hasLast_ = true;
}
