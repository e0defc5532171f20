#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class BoundingBoxFollower;
class Collider2D;
class PolygonCollider2D;
}  // namespace engine

class AttackData;
class Attacking;

// The trigger of an attack: it takes the outline of the bounding box the attack animation shows
// and hands what it touches to the attack state of its parent object.
class Hitbox : public engine::Component {
 public:
  static constexpr const char* k_Tag = "Hitbox";

  engine::Ref<engine::BoundingBoxFollower> boundingBoxFollower;
  std::shared_ptr<AttackData> prevAttack;
  engine::Ref<Attacking> attackState;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

  // Whether the animation shows a bounding box now.
  bool hasCurrentCollider() const;
  // Moves the trigger onto the shown bounding box (switched off while none shows).
  void FollowBoundingBox();
  void DoHit(engine::Collider2D& collider);

 private:
  engine::Ref<engine::PolygonCollider2D> collider_;
};
