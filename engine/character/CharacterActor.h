#pragma once

#include <string>
#include <vector>

#include "engine/character/CharacterContact.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class CapsuleCollider2D;
class CharacterBehaviour;
class KinematicPlatform;
class PhysicsWorld;

// The moving capsule of the kinematic character controller (the CapsuleCollider2D on its object).
// Its velocity is exactly the move of the next step unless something blocks it. After each move it
// reports grounding and stability for this and the previous step, the ground, an edge, a wall hit
// and the contacts of the move, including pushes from platforms.
class CharacterActor : public Component {
 public:
  float maxStableSlopeAngle = 60.0f;  // degrees; steeper ground is unstable
  float maxGroundAngle = 85.0f;       // degrees; steeper than this is no ground at all
  float groundSnapDistance = 0.2f;    // how far a grounded actor follows the ground down
  float skinWidth = 0.01f;            // the gap the actor keeps from solid shapes

  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;

  bool isGrounded() const { return grounded_; }
  bool wasGrounded() const { return wasGrounded_; }
  bool isStableGround() const { return stable_; }
  bool wasStableGround() const { return wasStable_; }
  Vector2 groundNormal() const { return groundNormal_; }
  Collider2D* groundCollider() const { return groundCollider_.get(); }
  GameObject* groundObject() const { return groundObject_.get(); }
  float groundSlopeAngle() const { return slopeAngle_; }
  bool isOnEdge() const { return onEdge_; }
  float edgeAngle() const { return edgeAngle_; }
  bool hitWall() const { return hitWall_; }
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
  struct Candidate {
    Collider2D* collider;
    b2Fixture* fixture;
    int child;
    bool oneWay;
    Vector2 oneWayUp;
  };
  struct Hit {
    float fraction = 1.0f;
    Vector2 normal{};
    Vector2 point{};
    const Candidate* candidate = nullptr;
  };

  void bindBehaviour();
  void simulate(float dt, const std::vector<KinematicPlatform*>& moved);
  void gather(PhysicsWorld& world, Vector2 from, Vector2 to, float margin);
  bool sweep(Vector2 from, Vector2 displacement, bool forGround, Hit& hit) const;
  bool ray(Vector2 origin, Vector2 direction, float length, Hit& hit) const;
  void depenetrate(Vector2& pos);
  void collideAndSlide(Vector2& pos, Vector2 displacement);
  void probeGround(Vector2& pos, Vector2 displacement, bool snapAllowed);
  void detectEdge(Vector2 contactPoint, Vector2& standingNormal);
  void updatePassing(Vector2 pos);
  void addContact(const Candidate& c, Vector2 normal, Vector2 point, bool fromPlatform);
  void writePosition(Vector2 pos);
  bool isPassing(const Collider2D* c) const;

  Ref<CharacterBehaviour> behaviour_;
  bool bound_ = false;
  Vector3 velocity_{};
  bool grounded_ = false;
  bool wasGrounded_ = false;
  bool stable_ = false;
  bool wasStable_ = false;
  bool lastGrounded_ = false;  // the last move's result, untouched by the forcing operations
  bool lastStable_ = false;
  Vector2 groundNormal_{0.0f, 1.0f};
  Ref<Collider2D> groundCollider_;
  Ref<GameObject> groundObject_;
  float slopeAngle_ = 0.0f;
  bool onEdge_ = false;
  float edgeAngle_ = 0.0f;
  bool hitWall_ = false;
  bool snapDisabled_ = false;
  bool colliderEnabled_ = true;
  std::vector<CharacterContact> contacts_;
  std::vector<Ref<Collider2D>> passing_;  // one-way shapes the actor is inside of
  // Per-move scratch.
  std::vector<Candidate> candidates_;
  Vector2 segA_{};
  Vector2 segB_{};
  float radius_ = 0.0f;
};

}  // namespace engine
