/*
 * Moves a body by a velocity it keeps itself. A step reads the actor's contacts, adds gravity,
 * lets the derived class act in PhysicsUpdate, then applies the slide and the limits and hands the
 * result to the actor. The order matters: PhysicsUpdate sees fresh contact flags, and what it
 * writes to velocity still passes through the slide and the limits. Until Initialize supplies an
 * actor, steps do nothing. The whip methods keep an attachment flag and start a timed return to
 * the layer recorded in Awake.
 */
#include "hero/PhysicsObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics2D.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/IWeightless.h"

ENGINE_REGISTER_COMPONENT_DERIVED(PhysicsObject, CharacterBehaviour);

using engine::Vector2;

void PhysicsObject::Fields(engine::FieldIO& io) {
  io.Field("maxFallSpeed", maxFallSpeed);
  io.Field("slideSpeed", slideSpeed);
  io.Field("whipHookType", whipHookType);
  io.Field("gravityScale", gravityScale_);
  io.Field("terminalVelocity", terminalVelocity);
  io.Field("detachTimeout", detachTimeout);
}

// The cast looks at the dynamic type, so a derived class that also inherits IWeightless reads as
// off whatever SetGravityEnabled was given.
bool PhysicsObject::gravityEnabled() const {
  return gravityEnabled_ && dynamic_cast<const IWeightless*>(this) == nullptr;
}

float PhysicsObject::gravity() const { return engine::Physics2D::gravity().y * gravityScale_; }

bool PhysicsObject::IsGrounded() const {
  engine::CharacterActor* actor = controller();
  return actor && actor->isGrounded();
}

void PhysicsObject::Awake() { whippedObjOriginalLayer = Component::gameObject().layer(); }

void PhysicsObject::Initialize(engine::CharacterActor& actor) {
  controller_ = engine::Ref<engine::CharacterActor>(&actor);
  Reset();
}

// Initialize runs this too, so a newly bound actor starts from rest. The contact flags, the whip
// flag and the detach timer keep their values here.
void PhysicsObject::Reset() {
  gravityEnabled_ = true;
  velocity = {};
  // Air friction comes back too: a timer stopped with a deactivated object would leave it off for good.
  if (airFrictionRoutine_) StopCoroutine(airFrictionRoutine_);
  airFrictionRoutine_ = {};
  airFrictionEnabled = true;
  if (engine::CharacterActor* actor = controller()) actor->ClearTouchedTriggers();
}

// Through an actor only x and y are used; without one the transform takes z as well.
void PhysicsObject::TeleportToPosition(engine::Vector3 position) {
  if (engine::CharacterActor* actor = controller()) {
    actor->Teleport({position.x, position.y});
  } else {
    Component::transform().SetPosition(position);
  }
}

void PhysicsObject::PhysicsUpdate() {}

// A normal leaning right belongs to ground that falls to the right, so the sign of its x points
// downhill. A missing actor counts as x = 0 and gives +1.
float PhysicsObject::GetSlopeDir() const {
  engine::CharacterActor* actor = controller();
  const float x = actor ? actor->groundNormal().x : 0.0f;
  return x >= 0.0f ? 1.0f : -1.0f;
}

engine::Routine PhysicsObject::airFrictionTimer(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  airFrictionEnabled = true;
  airFrictionRoutine_ = {};
}

// A new call replaces the running wait: 0.5 s requested 0.3 s into a 1 s wait ends at about 0.8 s.
// The old routine must be stopped, or it would turn friction on at its own time and clear the new
// handle.
void PhysicsObject::DisableAirFrictionForDuration(float seconds) {
  if (airFrictionRoutine_) {
    airFrictionEnabled = true;
    StopCoroutine(airFrictionRoutine_);
    airFrictionRoutine_ = {};
  }
  airFrictionEnabled = false;
  airFrictionRoutine_ = StartCoroutine(airFrictionTimer(seconds));
}

engine::Vector3 PhysicsObject::GetAttachPoint() { return Component::transform().position(); }

void PhysicsObject::AttachWhip(Hero& /*hero*/) { whipAttached_ = true; }

void PhysicsObject::UpdateWhip(Hero& /*hero*/) {}

// The flag drops at once, but the layer returns only when UpdateBehaviour has counted
// detachTimeout down.
void PhysicsObject::DetachWhip(Hero& /*hero*/) {
  whipAttached_ = false;
  detach = true;
  detachTimer = detachTimeout;
}

void PhysicsObject::UpdateBehaviour(float dt) {
  if (!isActiveAndEnabled()) return;
  engine::CharacterActor* actor = controller();
  if (!actor) return;
  CheckCollisions(*actor);
  ApplyGravity(*actor, dt);
  PhysicsUpdate();
  // The character's update may have dropped the controller; the step ends here then.
  actor = controller();
  if (!actor) return;
  ApplySlide(*actor, dt);
  ApplyVelocityConstraints(*actor);
  actor->SetVelocity({velocity.x, velocity.y, 0.0f});
  // The countdown advances only in steps that get this far, so a disabled body or one without an
  // actor keeps its present layer.
  if (detach) {
    detachTimer -= dt;
    if (detachTimer <= 0.0f) {
      Component::gameObject().SetLayer(whippedObjOriginalLayer);
      detach = false;
    }
  }
}

void PhysicsObject::CheckCollisions(engine::CharacterActor& actor) {
  IsAgainstLeftWall = false;
  IsAgainstRightWall = false;
  IsCrushed = false;
  IsHead = false;
  const Vector2 up = actor.up();
  const Vector2 right = actor.right();
  // Normals point away from the surface: a wall on the right with n = (-1, 0) gives a dot product
  // of -1 with right, which is below -0.1 and sets the right flag. The margin leaves out surfaces
  // almost parallel to the tested axis.
  for (const engine::CharacterContact& contact : actor.contacts()) {
    const Vector2 n = contact.normal;
    engine::GameObject* object = contact.gameObject.get();
    // One-way platforms and contacts whose object is gone do not count as a ceiling; the wall
    // tests make no such exception.
    if (object && object->layer() != Constants::ONE_WAY_PLATFORMS_LAYER && Vector2::Dot(n, up) < -0.1f) IsHead = true;
    if (Vector2::Dot(n, right) < -0.1f) IsAgainstRightWall = true;
    if (Vector2::Dot(n, -right) < -0.1f) IsAgainstLeftWall = true;
  }
  // Worked out after the loop because the opposing sides can come from different contacts.
  IsCrushed = (IsAgainstLeftWall && IsAgainstRightWall) || (IsHead && actor.isGrounded());
}

// With a limit of 20, gravity() of -10 and dt of 0.02, a y of -19.9 becomes -20.1, and the next
// step adds nothing.
void PhysicsObject::ApplyGravity(engine::CharacterActor& actor, float dt) {
  // No clamp afterwards: the last addition may carry the speed a little past the limit.
  if (gravityEnabled() && !actor.isGrounded() && velocity.y > -maxFallSpeed) velocity.y += gravity() * dt;
}

void PhysicsObject::ApplySlide(engine::CharacterActor& actor, float dt) {
  if (!actor.isGrounded() || actor.isStableGround()) return;
  const Vector2 g = actor.groundNormal();
  // Removing the part of down that lies along the normal leaves the downhill direction. For up (0,
  // 1) and normal (0.8, 0.6), d is (0.48, -0.64), normalized to (0.6, -0.8). The length test below
  // avoids dividing by zero.
  Vector2 d = -actor.up();
  const float g2 = g.sqrMagnitude();
  if (g2 >= std::numeric_limits<float>::denorm_min()) d = d - g * (Vector2::Dot(d, g) / g2);
  d = d.normalized();
  const float s = GetSlopeDir();
  if (!actor.wasGrounded() || actor.wasStableGround()) {
    // The slide is just starting: the fall speed turns into speed along the slope.
    const float h = std::clamp(s * std::fabs(velocity.y), -slideSpeed, slideSpeed);
    // The faster speed wins: on a slope falling right, a y of -12 turns an x of 3 into 12 but
    // leaves an x of 15 alone.
    if (std::fabs(h) > std::fabs(velocity.x)) velocity.x = h;
  }
  // Under normal gravity gravity() is negative, so subtracting adds speed along d.
  velocity -= d * (gravity() * dt);
  if (velocity.y < -slideSpeed) velocity.y = -slideSpeed;
  if (std::fabs(velocity.x) > slideSpeed) velocity.x = s * slideSpeed;
}

void PhysicsObject::ApplyVelocityConstraints(engine::CharacterActor& actor) {
  if (actor.isGrounded() && actor.isStableGround()) {
    // Only the step that reaches stable ground clears y; on later grounded steps an upward speed
    // set in PhysicsUpdate passes through.
    if (!actor.wasGrounded() || !actor.wasStableGround()) velocity.y = 0.0f;  // a landing
  } else if (IsHead && velocity.y > 0.0f) {
    velocity.y *= 0.5f;
  }
  if (actor.hitWall() && ((IsAgainstLeftWall && velocity.x < 0.0f) || (IsAgainstRightWall && velocity.x > 0.0f))) {
    velocity.x *= 0.5f;
  }
  // Copying the sign keeps the direction: with the default limit, -130 becomes -100.
  if (std::fabs(velocity.x) > terminalVelocity.x) velocity.x = std::copysign(terminalVelocity.x, velocity.x);
  if (std::fabs(velocity.y) > terminalVelocity.y) velocity.y = std::copysign(terminalVelocity.y, velocity.y);
}
