/*
 * Drives a physics body from input through a state machine and handles its movement, facing, tilt,
 * hits and input locks. Each PhysicsUpdate clears the input, reads it anew and passes it to the
 * state machine; helpers such as AirControl and ApplyXAcceleration change the velocity, using the
 * step length saved by UpdateBehaviour. A hit is checked, stored in lastHurt and lastHurtVector,
 * and then applied by hurt and KnockBack, which read those two fields. The temporary input locks
 * share one saved mask, so only one of them can be pending at a time.
 */
#include "hero/Character.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "flow/ControllerRumbler.h"
#include "hero/Attacks/AttackData.h"
#include "hero/Attributes/AttackReciever.h"
#include "hero/Attributes/Health.h"
#include "hero/Attributes/IWhipHook.h"
#include "hero/Hero.h"
#include "hero/States/StateMachine.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Character, PhysicsObject);

using engine::Vector2;
using engine::Vector3;

namespace {

// Landing, turning and being hurt each use a track of their own, so starting one does not replace
// another.
constexpr int k_LandTrack = 3;
constexpr int k_TurnTrack = 5;
constexpr int k_HurtTrack = 10;
constexpr float k_TiltRate = 15.0f;
constexpr float k_GroundedTiltLimit = 45.0f;
constexpr float k_FreeTiltLimit = 180.0f;
constexpr const char* k_TurnAnimation = "Turn_Idle";
constexpr const char* k_LandRumble = "HeroLandRumble";

// Gives 0 for 0, unlike a plain sign test, so a centred stick produces no air acceleration.
float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

engine::Quaternion AboutZ(float degrees) { return engine::Quaternion::AngleAxis(degrees, {0.0f, 0.0f, 1.0f}); }

// Normalised linear blend of two rotations, along the shorter way round.
engine::Quaternion Lerp(engine::Quaternion a, engine::Quaternion b, float t) {
  t = engine::Mathf::Clamp01(t);
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation. A negative dot product means b lies on
  // the far side, so b is negated to blend the short way.
  const float s = dot < 0.0f ? -1.0f : 1.0f;
  engine::Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                       a.w + (s * b.w - a.w) * t};
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Opposite inputs can cancel to zero length, which cannot be normalised; the target is used
  // instead.
  if (len <= 0.0f) return b;
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace

void Character::Fields(engine::FieldIO& io) {
  PhysicsObject::Fields(io);
  io.Field("maxRunSpeed", maxRunSpeed);
  io.Field("maxAirbornSpeed", maxAirbornSpeed);
  io.Field("knockbackMultiplier", knockbackMultiplier);
  io.Field("hurtLayerAnim", hurtLayerAnim);
  io.Field("electricAttack", electricAttack);
  io.Field("landAnimation", landAnimation);
  io.Field("landingSound", landingSound);
  io.Field("landParticles", landParticles);
  io.Field("footParticles", footParticles);
  io.Field("groundAccelDuration", groundAccelDuration);
  io.Field("groundDecelDuration", groundDecelDuration);
  io.Field("airAccelSpeed", airAccelSpeed);
  io.Field("airFriction", airFriction);
}

void Character::Awake() {
  PhysicsObject::Awake();
  health = GetComponent<Health>();
  stateMachine = GetComponent<StateMachine>();
  attackReciever = GetComponent<AttackReciever>();
  inputData = InputData();
  skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true);
  if (engine::SkeletonAnimation* s = skeleton.get()) meshRenderer = s->GetComponent<engine::SkeletonRenderer>();
}

void Character::UpdateBehaviour(float dt) {
  // Saved before the base step runs, because ApplyXAcceleration and RotateToNormal take no time
  // argument and read it from here.
  stepDeltaTime_ = dt;
  PhysicsObject::UpdateBehaviour(dt);
}

void Character::PhysicsUpdate() {
  // Cleared before reading, so that the state machine sees the input of this step only.
  inputData.reset();
  ReadInput();
  if (StateMachine* machine = stateMachine.get()) machine->UpdateStateMachine(inputData);
}

void Character::Reset() {
  PhysicsObject::Reset();
  if (engine::SkeletonAnimation* s = skeleton.get()) {
    s->gameObject().SetActive(true);
    s->transform().SetLocalPosition({});
    s->transform().SetLocalRotation(0.0f);
  }
  if (StateMachine* machine = stateMachine.get()) machine->Reset();
  if (Health* h = health.get()) h->Reset();
  inputData.reset();
  currentAnchor = nullptr;
  stunTime = 0.0f;
  horizontalSmoothDamp = 0.0f;
  // Comes last and can itself start the turn animation, if the skeleton was facing left.
  FaceRight(true);
}

void Character::TeleportToPosition(Vector3 position) {
  PhysicsObject::TeleportToPosition(position);
  if (engine::CharacterActor* actor = controller()) actor->ForceGrounded();
  ResetVelocity();
  if (engine::SkeletonAnimation* s = skeleton.get()) {
    s->transform().SetLocalPosition({});
    s->transform().SetLocalRotation(0.0f);
  }
  // Cleared first: a grapple state leaving during the reset must find nothing to let go of.
  currentAnchor = nullptr;
  if (StateMachine* machine = stateMachine.get()) machine->Reset();
}

// Needs both an enabled receiver and a health that is not invincible; a character lacking either
// component cannot be hit.
bool Character::canBeHit() const {
  const AttackReciever* receiver = attackReciever.get();
  const Health* h = health.get();
  return receiver && receiver->isActiveAndEnabled() && h && !h->isInvincible();
}

void Character::Hit(Character* /*striking*/, const std::shared_ptr<AttackData>& attack, Vector2 hitVector) {
  if (!canBeHit()) return;
  if (!attack) {
    engine::Log::Warning("Character '" + gameObject().name + "' was hit without an attack; the hit is ignored", this);
    return;
  }
  // Both are stored before hurt, which takes no arguments and, like KnockBack, reads them from the
  // fields.
  lastHurt = attack;
  lastHurtVector = hitVector;
  hurt();
}

void Character::electrocute() {
  if (!canBeHit()) return;
  if (!electricAttack) {
    engine::Log::Warning("Character '" + gameObject().name + "' has no electric attack to be electrocuted with", this);
    return;
  }
  lastHurt = electricAttack;
  // Points behind the character, so an assigned attack of a type other than ELECTRIC throws it
  // backwards.
  lastHurtVector = isFacingRight ? Vector2{-1.0f, 0.0f} : Vector2{1.0f, 0.0f};
  hurt();
}

void Character::hurt() {
  Health* h = health.get();
  AttackData* attack = lastHurt.get();
  if (!h || !attack || h->currentHealth() <= 0) return;
  const int damage = attack->getDamage();
  // A negative damage would heal through Health::Hurt, so only positive values are passed on.
  if (damage > 0) h->Hurt(damage, false);
  // Electric attacks stop here: damage is dealt, but there is no hurt animation and no knock-back.
  if (attack->attackType == AttackData::AttackType::ELECTRIC) return;
  // Even a killing hit shows the hurt and throws the body back.
  if (engine::AnimationState* state = animationState()) {
    state->SetAnimation(k_HurtTrack, hurtLayerAnim, false);
    state->AddEmptyAnimation(k_HurtTrack, 0.0f, 0.0f);
  }
  KnockBack();
}

// The knock-back replaces velocity rather than adding to it, and a zero component leaves that axis
// as it was. Only the x direction follows the hit: knockback (4, 3) with multiplier 0.5 and a hit
// vector pointing left gives velocity (-2, 1.5).
void Character::KnockBack() {
  if (knockbackMultiplier == 0.0f || !lastHurt) return;
  const Vector2 knockback = lastHurt->getKnockback();
  if (knockback.x != 0.0f) {
    velocity.x = knockbackMultiplier * knockback.x;
    if (lastHurtVector.x < 0.0f) velocity.x = -velocity.x;
  }
  if (knockback.y != 0.0f) velocity.y = knockback.y * knockbackMultiplier;
}

void Character::FaceRight(bool right) {
  isFacingRight = right;
  engine::SkeletonAnimation* s = skeleton.get();
  if (!s) return;
  Vector3 scale = s->transform().localScale();
  // Facing is the sign of the skeleton's x scale. It is flipped only when it disagrees with the
  // request, so repeated calls do not restart the turn animation, and the size of the scale is
  // kept.
  if ((right && scale.x < 0.0f) || (!right && scale.x >= 0.0f)) {
    if (engine::AnimationState* state = s->state()) {
      state->SetAnimation(k_TurnTrack, k_TurnAnimation, false);
      state->AddEmptyAnimation(k_TurnTrack, 0.1f, 0.2f);
    }
    scale.x = -scale.x;
  }
  s->transform().SetLocalScale(scale);
}

void Character::FaceRight(const InputData& input) {
  // A centred stick keeps the present facing instead of defaulting to one side.
  if (input.moveAxis.x != 0.0f) FaceRight(input.moveAxis.x > 0.0f);
}

// On the ground the speed is eased toward the stick's target. In the air friction comes first and
// then a constant push, limited only when it acts along the current motion.
void Character::ApplyXAcceleration(float moveX) {
  const float dt = stepDeltaTime_;
  if (IsGrounded()) {
    const float target = maxRunSpeed * moveX;
    // Speeding up in the direction already moved uses the acceleration time; stopping or reversing
    // uses the deceleration time.
    const float smoothTime = Sign(target) == Sign(velocity.x) ? groundAccelDuration : groundDecelDuration;
    velocity.x = engine::Mathf::SmoothDamp(velocity.x, target, horizontalSmoothDamp, smoothTime, dt);
    return;
  }
  if (airFrictionEnabled) {
    const bool wasPositive = velocity.x >= 0.0f;
    float v = velocity.x - airFriction * dt * (wasPositive ? 1.0f : -1.0f);
    // Friction may stop the body but not reverse it: a speed of 0.1 with a loss of 0.2 would
    // become -0.1, so it is set to 0.
    if ((v >= 0.0f) != wasPositive) v = 0.0f;
    velocity.x = v;
  }
  const float a = airAccelSpeed * Sign(moveX);
  const float accelerated = velocity.x + a * dt;
  if ((velocity.x >= 0.0f) == (a >= 0.0f)) {
    // The limit scales with the stick: half tilt and a maximum of 10 allow 5, so 4.9 plus a push
    // of 0.3 ends at 5.
    const float limit = std::fabs(moveX) * maxAirbornSpeed;
    const float speed = std::fabs(velocity.x);
    // A launch faster than the limit is neither cut nor pushed further.
    if (speed >= maxAirbornSpeed || speed > limit) return;
    velocity.x = std::clamp(accelerated, -limit, limit);
  } else {
    // Braking against the current motion needs no limit here, since it first brings the speed
    // down.
    velocity.x = accelerated;
  }
}

// Eases the skeleton toward a tilt and moves it to match. Without a given normal the target is the
// ground normal while grounded with gravity on, and straight up otherwise.
void Character::RotateToNormal(std::optional<Vector3> targetNormal) {
  engine::SkeletonAnimation* s = skeleton.get();
  if (!s) return;
  const float dt = stepDeltaTime_;
  engine::CharacterActor* actor = controller();
  float limit = k_FreeTiltLimit;
  Vector3 target{0.0f, 1.0f, 0.0f};
  if (gravityEnabled() && actor && actor->isGrounded()) {
    limit = k_GroundedTiltLimit;
    const Vector2 n = actor->groundNormal();
    target = {n.x, n.y, 0.0f};
  }
  // A given normal replaces the direction but not the limit chosen above, so a grounded body still
  // tilts by at most 45 degrees.
  if (targetNormal) target = *targetNormal;
  // Signed angle from world up to the target about z.
  const float angle = std::clamp(engine::Mathf::Atan2Deg(-target.x, target.y), -limit, limit);
  // The share of the remaining tilt covered in this step: 0.3 for a step of 0.02 seconds. The
  // clamp makes steps of 1/15 second or longer land on the target instead of passing it.
  const float t = engine::Mathf::Clamp01(dt * k_TiltRate);
  engine::Transform& tr = s->transform();
  tr.SetLocalRotation(Lerp(AboutZ(tr.localRotation()), AboutZ(angle), t).AngleZ());
  const float length = engine::Mathf::Magnitude(target);
  const Vector3 n = length > engine::Mathf::NORMALIZE_EPSILON ? target * (1.0f / length) : Vector3{};
  // Turns about a point one unit above the feet.
  const Vector3 offset = Vector3{0.0f, 1.0f, 0.0f} - n;
  const Vector3 p = tr.localPosition();
  tr.SetLocalPosition(p + (offset - p) * t);
}

// Falls back to the object's own position when there is no character actor to give a centre.
Vector2 Character::GetCenter() const {
  if (engine::CharacterActor* actor = controller()) return actor->center();
  const Vector3 p = Component::transform().position();
  return {p.x, p.y};
}

void Character::OnLandedOnGround() {
  if (engine::ParticleSystem* particles = landParticles.get()) particles->Play();
  if (engine::AnimationState* state = animationState()) {
    state->SetAnimation(k_LandTrack, landAnimation, false);
    // Queues an empty animation behind the landing one, so the track does not hold its last pose
    // over the others.
    state->AddEmptyAnimation(k_LandTrack, 0.2f, 0.133f);
  }
  ControllerRumbler::RumbleController(k_LandRumble);
  if (!landingSound.empty()) engine::Audio::PlayOneShotAttached(landingSound, gameObject());
}

void Character::ToggleFootParticles(bool on) {
  engine::ParticleSystem* particles = footParticles.get();
  if (!particles) return;
  if (on) {
    particles->Play();
  } else {
    particles->Stop();
  }
}

void Character::SetInputEnabled(InputData::InputTypes types, bool enabled) {
  if (enabled) {
    inputData.EnableInput(types);
  } else {
    inputData.DisableInput(types);
  }
}

void Character::DisableInputTemp(InputData::InputTypes types) {
  stopInputTimer();
  // Ends an earlier disable that has no timer, for which stopInputTimer returns early. Otherwise
  // its bits would be saved below as lasting ones.
  EnableInputFromTemp();
  tempDisabledInputs = inputData.GetInputDisables();
  tempDisableActive_ = true;
  inputData.DisableInput(types);
}

void Character::EnableInputFromTemp() {
  // Without a temporary disable there is nothing saved: restoring would wipe lasting disables.
  if (!tempDisableActive_) return;
  const int mask = inputData.GetInputDisables();
  // Enables only the bits that were not disabled when the mask was saved. With 1 saved and 7
  // disabled now, 7 & ~1 = 6 is enabled and 1 stays disabled.
  inputData.EnableInput(static_cast<InputData::InputTypes>(mask & ~static_cast<int>(tempDisabledInputs)));
  tempDisabledInputs = inputData.GetInputDisables();
  tempDisableActive_ = false;
}

void Character::DisableInputForDuration(float seconds, InputData::InputTypes types) {
  // A call during a running timer first restores the input of the earlier one, so the new duration
  // counts from now and the saved mask holds no temporary bits from that timer.
  stopInputTimer();
  tempDisabledInputs = inputData.GetInputDisables();
  tempDisableActive_ = true;
  inputData.DisableInput(types);
  inputTimerRoutine_ = StartCoroutine(inputTimer(seconds));
}

void Character::stopInputTimer() {
  if (!inputTimerRoutine_) return;
  StopCoroutine(inputTimerRoutine_);
  inputTimerRoutine_ = {};
  EnableInputFromTemp();
}

engine::Routine Character::inputTimer(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // Forgotten before restoring, so a later stopInputTimer does not try to stop a routine that has
  // already run out.
  inputTimerRoutine_ = {};
  EnableInputFromTemp();
}

engine::AnimationState* Character::animationState() const { return skeleton ? skeleton->state() : nullptr; }

void Character::AirControl(const InputData& input, Hero* hero) {
  ApplyXAcceleration(input);
  FaceRight(input);
  // With no normal given, an airborne body turns back upright.
  RotateToNormal();
  // Callers without a hero to aim pass null and get the movement alone.
  if (hero) hero->ShowAim(input.aimAxis);
}
