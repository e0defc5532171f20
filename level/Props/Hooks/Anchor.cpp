#include "level/Props/Hooks/Anchor.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "flow/ControllerRumbler.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "hero/GrappleHook.h"
#include "hero/Hero.h"

ENGINE_REGISTER_COMPONENT(Anchor);

namespace {

// The lock's end is a sum of float times; this keeps "usable at once" true after the creation
// step and the lock exactly as long as authored to the eye.
constexpr float k_LockTolerance = 1e-5f;

bool isZero(engine::Vector2 v) { return v.sqrMagnitude() < 1e-10f; }

}  // namespace

void Anchor::Fields(engine::FieldIO& io) { io.Field("attachParticles", attachParticles); }

void Anchor::Awake() {
  collide = GetComponentInChildren<engine::Collider2D>();
  if (!collide) {
    engine::Log::Error("Anchor has no 2D collider on itself or a child; the hook cannot use it",
                       &Component::gameObject());
  }
  detachLastTime = engine::Time::time() - detachDeactiveTime;
  // Anchors are never drawn mirrored, whatever their parents do.
  engine::Transform& t = Component::transform();
  if (t.lossyScale().x < 0.0f) {
    engine::Vector3 scale = t.localScale();
    scale.x = -scale.x;
    t.SetLocalScale(scale);
  }
}

bool Anchor::canBeUsed() const {
  if (!isActiveAndEnabled()) return false;
  engine::Collider2D* collider = collide.get();
  if (!collider || !collider->enabled()) return false;
  return engine::Time::time() + k_LockTolerance >= detachLastTime + detachDeactiveTime;
}

WhipHookType Anchor::GetWhipHookType() { return canBeUsed() ? WhipHookType::PullHero : WhipHookType::Break; }

engine::Vector3 Anchor::GetAttachPoint() { return Component::transform().position(); }

void Anchor::AttachWhip(Hero& hero) {
  if (!canBeUsed()) return;
  whipAttached_ = true;
  attachTimer = 0.0f;
  const engine::Vector2 grapplePoint = hero.GetStaticGrapplePoint();
  moveVectorAtStart = GetAttachPoint().xy() - grapplePoint;
  positionAtStart = grapplePoint;
  // 0.35 s per hook length plus two units of distance, at most 0.35 s.
  moveTowardsTime =
      std::clamp(moveVectorAtStart.magnitude() / (GrappleHook::HOOK_LENGTH + 2.0f) * MOVE_TOWARDS_TIME_MAX,
                 0.0f, MOVE_TOWARDS_TIME_MAX);
  if (engine::ParticleSystem* particles = attachParticles.get()) particles->Play();
  OnAttach.Invoke(*this, &hero);
}

void Anchor::UpdateWhip(Hero& hero) {
  if (!canBeUsed()) {
    ForceDetach();
    return;
  }
  const float dt = engine::Time::fixedDeltaTime();
  attachTimer += dt;
  // A pull of no length is already over (0 / 0 would never reach 1).
  percentTraveled = moveTowardsTime > 0.0f ? std::clamp(attachTimer / moveTowardsTime, 0.0f, 1.0f) : 1.0f;
  const engine::Vector2 attachPoint = GetAttachPoint().xy();
  const engine::Vector2 grapplePoint = hero.GetStaticGrapplePoint();
  if (percentTraveled >= 1.0f || heldAtAnchor) {
    // Exactly the rest of the way in this step, so the grapple point sits on the anchor.
    if (dt > 0.0f) hero.velocity = (attachPoint - grapplePoint) / dt;
    if (hero.inputData.HoldNormalAttack) {
      waitAtAnchor(hero);
    } else {
      whipAttached_ = false;
    }
    return;
  }
  // Straight from the start towards where the anchor is now, so a moving anchor is followed.
  const engine::Vector2 target = positionAtStart + (attachPoint - positionAtStart) * percentTraveled;
  if (dt > 0.0f) hero.velocity = (target - grapplePoint) / dt;
  const engine::Vector3 heroPosition = hero.Component::transform().position();
  if (isHeroStuck(heroPosition, dt)) whipAttached_ = false;
  lastPosition = heroPosition;
}

bool Anchor::isHeroStuck(engine::Vector3 heroPosition, float dt) {
  const engine::Vector3 moved = heroPosition - lastPosition;
  const float sqrMoved = moved.x * moved.x + moved.y * moved.y + moved.z * moved.z;
  if (sqrMoved < stuckThresh) {
    timeAtSameSpot += dt;
  } else {
    timeAtSameSpot = 0.0f;
  }
  return timeAtSameSpot > STUCK_TIME_LIMIT;
}

void Anchor::waitAtAnchor(Hero& hero) {
  heldAtAnchor = true;
  hero.comboCount = 0;
  const InputData& input = hero.inputData;
  const engine::Vector2 direction = input.aimAxis.sqrMagnitude() != 0.0f ? input.aimAxis : input.moveAxis;
  engine::GameObject* arrow = hero.launchArrow.get();
  if (!arrow) return;
  if (direction.x != 0.0f || direction.y != 0.0f) {
    const engine::Vector2 snapped = BasicUtils::GetSnappedVector(engine::Vector3(direction)).xy();
    arrow->transform().SetRotation(std::atan2(snapped.y, snapped.x) * 57.29577951308232f);
    arrow->SetActive(true);
  } else {
    arrow->SetActive(false);
  }
}

void Anchor::DetachWhip(Hero& hero) {
  const engine::Vector2 exit = GetExitVector(hero);
  hero.velocity = exit;
  if (exit.x != 0.0f) hero.FaceRight(exit.x > 0.0f);
  ForceDetach();
}

void Anchor::ForceDetach() {
  detachLastTime = engine::Time::time();
  engine::Audio::PlayOneShotAttached(detachSound, Component::gameObject());
  ControllerRumbler::RumbleController(Constants::RUMBLE_ANCHORDETACH);
  GameManager* manager = GameManager::instance.get();
  Hero* hero = manager ? manager->hero.get() : nullptr;
  OnDetach.Invoke(*this, hero);
  if (hero) {
    hero->currentAnchor = nullptr;
    if (engine::GameObject* arrow = hero->launchArrow.get()) arrow->SetActive(false);
  }
  reset();
}

void Anchor::reset() {
  // The stuck test's memory carries into the next pull on purpose.
  whipAttached_ = false;
  heldAtAnchor = false;
  moveTowardsTime = 0.0f;
  percentTraveled = 0.0f;
  attachTimer = 0.0f;
  moveVectorAtStart = engine::Vector2::zero();
}

void Anchor::OnDisable() { reset(); }

engine::Vector2 Anchor::normalizedOrZero(engine::Vector2 v) {
  const float length = v.magnitude();
  return length > 1e-5f ? v / length : engine::Vector2::zero();
}

bool Anchor::withinDegrees(float width, float angle, float target) {
  // Halves go to the even neighbour (the default rounding mode), as the original math did.
  const float rounded = std::nearbyint(angle);
  return target - width / 2.0f <= rounded && rounded <= target + width / 2.0f;
}

engine::Vector2 Anchor::applyBoosts(engine::Vector2 direction) {
  const float angle = BasicUtils::GetVectorAngle(direction, true);
  if (!isZero(direction) && !withinDegrees(90.0f, angle, -90.0f)) direction += UPWARDS_BOOST;
  direction = normalizedOrZero(direction);
  // Upward launches always leave with the full vertical speed.
  if (withinDegrees(120.0f, angle, 90.0f)) direction.y = 1.0f;
  return direction;
}

engine::Vector2 Anchor::GetExitVector(Hero& hero) {
  if (!isActiveAndEnabled()) return engine::Vector2::zero();
  const InputData& input = hero.inputData;
  const engine::Vector2 inputDirection = isZero(input.aimAxis) ? input.moveAxis : input.aimAxis;
  if (heldAtAnchor) {
    engine::Vector2 direction = normalizedOrZero(inputDirection);
    direction = normalizedOrZero(BasicUtils::GetSnappedVector(engine::Vector3(direction)).xy());
    return applyBoosts(direction) * exitSpeed;
  }
  // A short pull follows the player's input; a long one keeps its course.
  const engine::Vector2 direction = normalizedOrZero(
      moveVectorAtStart.sqrMagnitude() < dirForgivenessSqr ? inputDirection : moveVectorAtStart);
  hero.comboCount += 1;
  return applyBoosts(direction) * exitSpeed;
}
