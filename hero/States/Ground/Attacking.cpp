/*
 * Runs one attack from start to finish, with the subclass choosing it through getCurrentAttack.
 * EnterState listens to the character's animation, then StartAttack plays the attack's animation
 * and applies its first movement. PerformState watches the hit box and runs the strike once, while
 * animation events fire the projectile and begin the cool-down. The end of the tracked animation
 * calls Reset, as does leaving the state. subState, attackOnceFlag and currentAnimation carry the
 * progress between these calls. SendHit is a separate path that turns a contact into a hit on an
 * AttackReciever.
 */
#include "hero/States/Ground/Attacking.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/LayerMaskExtensions.h"
#include "hero/Attacks/AttackData.h"
#include "hero/Attacks/Hitbox.h"
#include "hero/Attacks/IProjectile.h"
#include "hero/Attributes/AttackReciever.h"
#include "hero/Character.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Attacking, AState);

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int k_BodyTrack = 0;
// Both event names are compared exactly in OnAnimationEvent, so an animation has to spell them
// this way; other names are ignored.
constexpr const char* k_ProjectileEvent = "projectile";
constexpr const char* k_RecoveryEvent = "recovery";
constexpr float k_ProjectileSpeed = 6.0f;
constexpr float k_ProjectileLifetime = 8.0f;

}  // namespace

void Attacking::Fields(engine::FieldIO& io) {
  io.Field("attackMask", attackMask);
  io.Field("landAnimation", landAnimation);
}

void Attacking::Awake() {
  AState::Awake();
  hitbox = GetComponentInChildren<Hitbox>(true);
}

// The listeners sit in the character's animation state, not in this object, so they have to be
// taken out when this object goes.
void Attacking::OnDestroy() { unsubscribeAnimation(); }

const std::vector<std::string>& Attacking::stateChangePriority() const {
  return StateTransitionTable::Attacking;
}

void Attacking::subscribeAnimation() {
  Character* c = character.get();
  engine::AnimationState* state = c ? c->animationState() : nullptr;
  if (!state) return;
  // The callbacks hold a Ref and test it before each call, rather than using a bare this. The this
  // passed to Add is only the key by which unsubscribeAnimation finds the listeners again.
  engine::Ref<Attacking> self(this);
  state->Complete.Add(this, [self](engine::TrackEntry& entry) {
    if (Attacking* s = self.get()) s->OnAnimationComplete(entry);
  });
  state->Event.Add(this, [self](engine::TrackEntry& entry, const engine::SkeletonEvent& event) {
    if (Attacking* s = self.get()) s->OnAnimationEvent(entry, event);
  });
}

void Attacking::unsubscribeAnimation() {
  Character* c = character.get();
  engine::AnimationState* state = c ? c->animationState() : nullptr;
  if (!state) return;
  state->Complete.Remove(this);
  state->Event.Remove(this);
}

void Attacking::EnterState(const InputData& input) {
  subscribeAnimation();
  StartAttack(input);
}

// Also starts a follow-up attack without leaving the state, so it rewinds subState and
// attackOnceFlag itself. It does not subscribe to the animation; EnterState must have done that.
// getCurrentAttack must already return the new attack, or nothing is played.
void Attacking::StartAttack(const InputData& input) {
  subState = SubState::WarmingUp;
  attackOnceFlag = false;
  InputData fresh;
  fresh.SetInputData(input);
  // Kept for fireProjectile, which runs later from an animation event that carries no input. The
  // shot therefore uses the aim held when the attack started.
  inputOnEnterAttack = fresh;
  Character* c = character.get();
  if (!c) return;
  // Turning comes before applyMovement, which reads isFacingRight to choose the sign of the
  // sideways push.
  c->FaceRight(input);
  std::shared_ptr<AttackData> attack = getCurrentAttack();
  if (!attack) return;
  applyMovement(attack->movement, attack->overrideVelocity);
  if (engine::AnimationState* state = c->animationState())
    state->SetAnimation(k_BodyTrack, attack->animationName, false);
  // Remembered so that OnAnimationComplete can tell the end of this attack from the end of another
  // animation.
  currentAnimation = attack->animationName;
  if (!attack->useSFX.empty()) engine::Audio::PlayOneShotAttached(attack->useSFX, gameObject());
}

// Movement is written for an attacker facing right and mirrored for one facing left. With
// movement.x 3, facing left at velocity.x 2, the result is -3 when overriding and 2 - 3 = -1 when
// adding. A component of 0 leaves that axis alone even when overriding, so an attack cannot use it
// to stop the character.
void Attacking::applyMovement(Vector2 movement, bool overrideVelocity) {
  Character* c = character.get();
  if (!c) return;
  if (movement.x != 0.0f) {
    const float x = c->isFacingRight ? movement.x : -movement.x;
    c->velocity.x = overrideVelocity ? x : x + c->velocity.x;
  }
  if (movement.y != 0.0f) c->velocity.y = overrideVelocity ? movement.y : movement.y + c->velocity.y;
}

void Attacking::PerformState(const InputData& input) {
  Character* c = character.get();
  if (!c) return;
  const Hitbox* box = hitbox.get();
  // The first contact ends the warm-up. A projectile event also sets Striking, so a ranged attack
  // gets its strike on the next PerformState without touching anything.
  if (subState == SubState::WarmingUp && box && box->hasCurrentCollider()) subState = SubState::Striking;
  std::shared_ptr<AttackData> attack = getCurrentAttack();
  if (subState == SubState::Striking && attack && !attackOnceFlag) {
    // Striking can last for many calls; the flag limits the strike's movement, sound and particles
    // to one per StartAttack.
    attackOnceFlag = true;
    strike(*attack, input);
  }
  // Input steers sideways only in the air. On the ground the attack's own movements are not mixed
  // with input acceleration here.
  if (!c->IsGrounded()) c->ApplyXAcceleration(input);
  engine::AnimationState* state = c->animationState();
  // An air attack that touches the ground switches to the landing animation and goes straight to
  // cooling down.
  if (!landAnimation.empty() && attack && attack->isAirAttack && c->IsGrounded() && state) {
    auto current = state->GetCurrent(k_BodyTrack);
    // Without this check the landing animation would restart on each call while grounded and never
    // reach its end. Since currentAnimation is changed with it, the end of the landing animation
    // is what finishes the attack.
    if (!current || current->isEmptyAnimation() || current->animationName() != landAnimation) {
      state->SetAnimation(k_BodyTrack, landAnimation, false);
      currentAnimation = landAnimation;
      subState = SubState::CoolingDown;
    }
  }
}

void Attacking::strike(AttackData& attack, const InputData& input) {
  Character* c = character.get();
  applyMovement(attack.movementOnStrike, attack.overrideVelocity);
  if (!attack.strikeSFX.empty()) engine::Audio::PlayOneShotAttached(attack.strikeSFX, gameObject());
  Hitbox* box = hitbox.get();
  if (!attack.particlesOnStrike.valid() || !box || !c) return;
  // With no move input the direction falls back on the way the character faces, so the effect
  // still has an angle.
  const Vector2 d = BasicUtils::GetInputWithDefaultDirection(c->isFacingRight, input.moveAxis);
  const float a = engine::Mathf::Atan2Deg(d.x, d.y);
  engine::GameObject* made = engine::World::Instantiate(attack.particlesOnStrike, box->transform().position(),
                                                        0.0f, &box->gameObject());
  if (!made) return;
  Vector3 scale = made->transform().localScale();
  if (!c->isFacingRight) scale.x = -1.0f;
  made->transform().SetLocalScale(scale);
  // A turn of 360 - a equals a turn of -a: for a = 90 the effect is set to 270.
  made->transform().SetRotation(360.0f - a);
  // The particle layer takes its start rotation in degrees.
  if (auto* particles = made->GetComponent<engine::ParticleSystem>())
    particles->startRotation = engine::FloatRange(std::fabs(a));
}

void Attacking::ExitState(const InputData& /*input*/) { Reset(); }

// Called when the tracked animation ends and again on exit, so it has to stand being run twice. It
// also stops listening, so no animation event arrives until the state is entered again. Being
// virtual, it lets a subclass drop its own attack on both paths.
void Attacking::Reset() {
  unsubscribeAnimation();
  inputOnEnterAttack.reset();
  attackOnceFlag = false;
  subState = SubState::WarmingUp;
  if (Hitbox* box = hitbox.get()) box->prevAttack.reset();
  currentAnimation.clear();
}

void Attacking::OnAnimationComplete(engine::TrackEntry& entry) {
  // The name test keeps the end of an unrelated animation from cutting the attack short. After
  // Reset the name is empty and nothing matches.
  if (!currentAnimation.empty() && entry.animationName() == currentAnimation) Reset();
}

void Attacking::OnAnimationEvent(engine::TrackEntry& /*entry*/, const engine::SkeletonEvent& event) {
  if (event.name == k_ProjectileEvent) {
    // An attack without a projectile ignores the event and keeps its present subState.
    if (std::shared_ptr<AttackData> attack = getCurrentAttack(); attack && attack->projectile.valid()) {
      fireProjectile(*attack);
      subState = SubState::Striking;
    }
  } else if (event.name == k_RecoveryEvent) {
    subState = SubState::CoolingDown;
  }
}

void Attacking::fireProjectile(AttackData& attack) {
  Character* c = character.get();
  if (!c) return;
  const Vector2 aim = inputOnEnterAttack ? inputOnEnterAttack->aimAxis : Vector2{};
  // Fired along the placement direction, so a zero aim does not leave the shot hanging in place.
  const Vector2 d = BasicUtils::GetInputWithDefaultDirection(c->isFacingRight, aim);
  // The shot starts one direction vector away from the character's centre: from centre (2, 3) with
  // d (1, 0) it appears at (3, 3).
  const Vector2 at = c->GetCenter() + d;
  engine::GameObject* made = engine::World::Instantiate(attack.projectile, {at.x, at.y, 0.0f}, 0.0f);
  if (!made) {
    engine::Log::Error("Attack projectile could not be created", this);
    return;
  }
  IProjectile* shot = made->GetComponent<IProjectile>();
  if (!shot) {
    engine::Log::Error("Attack projectile template \"" + attack.projectile.path() + "\" holds no projectile", this);
    return;
  }
  shot->Fire({at.x, at.y, 0.0f}, d, k_ProjectileSpeed, k_ProjectileLifetime);
}

// For a target 2 wide and an attacker facing right, an offset of (-0.5, 0.2) lies within half the
// width, 1, and becomes (0.5, 0.2). An offset of (-1.5, 0.2) is outside and stays as it is, so a
// target clearly behind is pushed backwards. Only x is ever flipped.
Vector2 Attacking::HitVector(Vector2 offset, bool facingRight, float targetWidth) {
  const bool onRight = offset.x >= 0.0f;
  if (onRight != facingRight && std::fabs(offset.x) <= targetWidth * 0.5f) offset.x = -offset.x;
  return offset;
}

void Attacking::SendHit(engine::Collider2D& collider, Hitbox& box) {
  // The layer, receiver and attack checks all come before any sound or particles, so a contact
  // that cannot be delivered leaves no effect.
  if (!LayerMaskExtensions::IncludesLayer(attackMask, collider.layer())) return;
  AttackReciever* receiver = collider.gameObject().GetComponentInParent<AttackReciever>();
  if (!receiver) return;
  std::shared_ptr<AttackData> attack = getCurrentAttack();
  Character* c = character.get();
  if (!attack || !c) return;
  if (!attack->hitSFX.empty()) engine::Audio::PlayOneShotAttached(attack->hitSFX, gameObject());
  if (attack->particles.valid()) {
    const Vector3 boxAt = box.transform().position();
    // The effect appears at the point of the target's collider nearest the hit box, not at the
    // target's origin.
    const Vector2 p = collider.ClosestPoint({boxAt.x, boxAt.y});
    engine::World::Instantiate(attack->particles, {p.x, p.y, 0.0f}, 0.0f);
  }
  const Vector3 target = collider.gameObject().transform().position();
  const Vector3 self = transform().position();
  const Vector2 hit =
      HitVector({target.x - self.x, target.y - self.y}, c->isFacingRight, collider.bounds().size().x);
  receiver->Hit(c, attack, hit);
}
