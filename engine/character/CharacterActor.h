#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/character/CharacterContact.h"
#include "engine/character/CharacterState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class CapsuleCollider2D;
class CharacterBehaviour;
class CharacterPhysicsQuery;
class KinematicPlatform;
class PhysicsWorld;

// The moving capsule of the kinematic character controller (the CapsuleCollider2D on its object).
// Its velocity is exactly the move of the next step unless something blocks it. After each move it
// reports grounding and stability for this and the previous step, the ground, an edge, a wall hit
// and the contacts of the move, including pushes from platforms.
// The move itself is CharacterMotor's pure step; the actor feeds it the transform, the capsule
// and the Box2D world (CharacterPhysicsQuery), and writes the result back.
class CharacterActor : public Component {
 public:
  CharacterActor();
  ~CharacterActor() override;

  float maxStableSlopeAngle = 60.0f;  // degrees; steeper ground is unstable
  float maxGroundAngle = 85.0f;       // degrees; steeper than this is no ground at all
  float groundSnapDistance = 0.2f;    // how far a grounded actor follows the ground down
  float skinWidth = 0.01f;            // the gap the actor keeps from solid shapes

  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;

  bool isGrounded() const { return state_.grounded; }
  bool wasGrounded() const { return state_.wasGrounded; }
  bool isStableGround() const { return state_.stable; }
  bool wasStableGround() const { return state_.wasStable; }
  Vector2 groundNormal() const { return state_.groundNormal; }
  Collider2D* groundCollider() const { return groundCollider_.get(); }
  GameObject* groundObject() const { return groundObject_.get(); }
  float groundSlopeAngle() const { return state_.slopeAngle; }
  bool isOnEdge() const { return state_.onEdge; }
  float edgeAngle() const { return state_.edgeAngle; }
  bool hitWall() const { return state_.hitWall; }
  const std::vector<CharacterContact>& contacts() const { return contacts_; }
  // One line per contact for the debug overlay, "none" without any.
  std::string ContactsText() const;

  Vector2 up() const;
  Vector2 right() const;
  Vector2 position() const;
  Vector2 center() const;

  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 value) { velocity_ = value; }
  // No sweep; the actor is there at once.
  void Teleport(Vector2 position);
  void ForceGrounded();
  // Clears grounding and keeps the next move from snapping to the ground.
  void ForceNotGrounded();
  bool colliderEnabled() const { return colliderEnabled_; }
  // With the collider off the actor moves freely through everything and touches no trigger.
  void SetColliderEnabled(bool value);
  std::vector<Collider2D*> touchedTriggers() const;
  // Forgets the touched triggers: those still overlapping report enter again.
  void ClearTouchedTriggers();

  CapsuleCollider2D* capsule() const;
  CharacterBehaviour* behaviour() const { return behaviour_.get(); }

 private:
  friend class CharacterSimulation;

  void bindBehaviour();
  void simulate(float dt, const std::vector<KinematicPlatform*>& moved);
  void writePosition(Vector2 pos);
  // The contacts and the ground of the last step, resolved from obstacle ids to colliders.
  void publish();

  Ref<CharacterBehaviour> behaviour_;
  bool bound_ = false;
  Vector3 velocity_{};
  bool colliderEnabled_ = true;
  CharacterState state_;  // its position is read from the transform before each step
  Ref<Collider2D> groundCollider_;
  Ref<GameObject> groundObject_;
  std::vector<CharacterContact> contacts_;
  std::unique_ptr<CharacterPhysicsQuery> query_;
};

}  // namespace engine
