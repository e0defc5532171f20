/*
 * Turns move requests into at most one pose change per simulation step. MovePosition and
 * MoveRotation only store a target; applyMove, called by CharacterSimulation after the updates,
 * records the from and to poses, places the platform and uses up the request.
 * CharacterPhysicsQuery then reads the recorded poses to carry actors.
 */
#include "engine/character/KinematicPlatform.h"

#include "engine/character/CharacterSimulation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(KinematicPlatform);

void KinematicPlatform::Fields(FieldIO& io) { io.Field("interpolate", interpolate); }

void KinematicPlatform::Awake() {
  // Adds a missing body and makes an existing one kinematic, whatever type it was authored with.
  Rigidbody2D* rb = GetComponent<Rigidbody2D>();
  if (!rb) rb = gameObject().AddComponent<Rigidbody2D>();
  rb->SetBodyType(Rigidbody2D::BodyType::Kinematic);
}

void KinematicPlatform::OnEnable() { CharacterSimulation::Register(*this); }
void KinematicPlatform::OnDisable() { CharacterSimulation::Unregister(*this); }

void KinematicPlatform::UpdateKinematicActor(float /*dt*/) {}

void KinematicPlatform::MovePosition(Vector2 target) {
  // A later call in the same step replaces the target.
  target_ = target;
  hasTarget_ = true;
}

void KinematicPlatform::MoveRotation(float degrees) {
  targetRotation_ = degrees;
  hasTargetRotation_ = true;
}

void KinematicPlatform::SetPoseDirect(Vector2 p, float degrees) {
  // Pending targets are dropped, or the next applyMove would pull the platform away from this
  // pose.
  hasTarget_ = false;
  hasTargetRotation_ = false;
  if (Rigidbody2D* rb = body()) {
    rb->SetPose(p, degrees);
  } else {
    transform().SetPosition({p.x, p.y, transform().position().z});
    transform().SetRotation(degrees);
  }
}

Rigidbody2D* KinematicPlatform::body() const { return GetComponent<Rigidbody2D>(); }

Vector2 KinematicPlatform::position() const {
  Vector3 p = transform().position();
  return {p.x, p.y};
}

float KinematicPlatform::rotation() const { return transform().rotation(); }

void KinematicPlatform::applyMove() {
  // Read here and not at the request, so a teleport earlier in the step does not count as carried
  // motion.
  fromPosition_ = position();
  fromRotation_ = rotation();
  toPosition_ = hasTarget_ ? target_ : fromPosition_;
  toRotation_ = hasTargetRotation_ ? targetRotation_ : fromRotation_;
  // At (2, 0) with a target of (3, 0) and no rotation target, the position goes from (2, 0) to (3,
  // 0) and both rotations are equal. A target equal to the current pose still counts as a move.
  moved_ = hasTarget_ || hasTargetRotation_;
  hasTarget_ = false;
  hasTargetRotation_ = false;
  if (!moved_) return;
  if (Rigidbody2D* rb = body()) {
    rb->SetPose(toPosition_, toRotation_);
  } else {
    transform().SetPosition({toPosition_.x, toPosition_.y, transform().position().z});
    transform().SetRotation(toRotation_);
  }
}

}  // namespace engine
