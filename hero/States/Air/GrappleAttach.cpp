/*
 * Runs the hold between the hero and the current anchor. EnterState prepares gravity and animation
 * and calls AttachWhip; PerformState calls UpdateWhip until the anchor disappears or drops its
 * attached flag; ExitState stops the hook and restores gravity. For an anchor that pulls the hero,
 * this code sets no velocity itself: it handles tilt, the arrival animation, ground contact and
 * the test for a stuck hero.
 */
#include "hero/States/Air/GrappleAttach.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/skeleton/AnimationState.h"
#include "hero/Attributes/IWhipHook.h"
#include "hero/GrappleHook.h"
#include "hero/Hero.h"
#include "hero/InputData.h"
#include "hero/States/Air/GrappleAchievement.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(GrappleAttach, AState);

using engine::Vector2;
using engine::Vector3;

namespace {

// Compared with a squared length, so the hero has arrived within about 0.32 units.
constexpr float k_ArrivedSqrDistance = 0.1f;

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

}  // namespace

void GrappleAttach::Fields(engine::FieldIO& io) {
  io.Field("pullHeroAnim", pullHeroAnim);
  io.Field("pullAnchorAnim", pullAnchorAnim);
  io.Field("grappleHangAnim", grappleHangAnim);
  io.Field("reachedAnchorSound", reachedAnchorSound);
  io.Field("breakDistanceFudge", breakDistanceFudge);
  io.Field("timeToBreak", timeToBreak);
}

const std::vector<std::string>& GrappleAttach::stateChangePriority() const {
  return StateTransitionTable::GrappleAttach;
}

GrappleHook* GrappleAttach::grappleHook() const {
  const Hero* h = hero.get();
  return h ? h->grappleHook.get() : nullptr;
}

// isAttached keeps the test true after the anchor has gone, until released() or ExitState clears
// it.
bool GrappleAttach::Reason(const InputData& /*input*/) {
  const Character* c = character.get();
  return (c && c->currentAnchor) || isAttached;
}

void GrappleAttach::EnterState(const InputData& /*input*/) {
  Hero* h = hero.get();
  if (!h) return;
  IWhipHook* anchor = h->currentAnchor.get();
  if (!anchor) {
    // Gone between the test and the entry: there is nothing to hold.
    if (GrappleHook* hook = grappleHook()) hook->StopGrapple();
    return;
  }
  isAttached = true;
  // A hold ends the run of unsuccessful throws that GrappleStart counts.
  h->unHookedGrapplesInARow = 0;
  engine::AnimationState* animation = h->animationState();
  if (animation) animation->SetEmptyAnimation(Hero::THROW_TRACK, 0.1f);
  UnlockGrappleAchievement(DefinedAchievements::ID::GRAPPLE_FIRST_BOLT);
  moveVector = Flat(anchor->GetAttachPoint()) - h->GetStaticGrapplePoint();
  switch (anchor->GetWhipHookType()) {
    case WhipHookType::PullObject:
      if (animation) animation->SetAnimation(Hero::BODY_TRACK, pullAnchorAnim, true);
      break;
    case WhipHookType::PullHero:
      // Gravity stays off for the hold and ExitState turns it back on; leaving the ground lets the
      // pull lift a standing hero.
      h->SetGravityEnabled(false);
      if (engine::CharacterActor* actor = h->controller()) actor->ForceNotGrounded();
      if (animation) animation->SetAnimation(Hero::BODY_TRACK, pullHeroAnim, true);
      break;
    case WhipHookType::Break:
    case WhipHookType::EventHook:
      break;
  }
  // In PhysicsObject this sets the flag that released() tests; an anchor that leaves it unset is
  // let go in the first PerformState.
  anchor->AttachWhip(*h);
  h->SetAimerPosition({});
  h->SetFaceAim({});
  // An anchor straight above or below gives x = 0 and leaves the facing as it was.
  if (moveVector.x != 0.0f) h->FaceRight(moveVector.x > 0.0f);
}

// Clearing isAttached lets Reason fail once the hero has no anchor either.
bool GrappleAttach::released() {
  Hero* h = hero.get();
  IWhipHook* anchor = h ? h->currentAnchor.get() : nullptr;
  if (anchor && anchor->whipAttached()) return false;
  if (GrappleHook* hook = grappleHook()) hook->StopGrapple();
  isAttached = false;
  return true;
}

void GrappleAttach::PerformState(const InputData& input) {
  Hero* h = hero.get();
  // Getting past this test means currentAnchor is not null for the calls that follow.
  if (!h || released()) return;
  const WhipHookType type = h->currentAnchor->GetWhipHookType();
  if (type == WhipHookType::PullObject) h->ApplyXAcceleration(input);
  h->currentAnchor->UpdateWhip(*h);
  // UpdateWhip may end the hold or remove the anchor, so both the hold and the type are checked
  // again before the anchor is used.
  if (released()) return;
  if (h->currentAnchor->GetWhipHookType() != WhipHookType::PullHero) return;
  pullHeroStep(*h, *h->currentAnchor, engine::Time::deltaTime());
}

void GrappleAttach::pullHeroStep(Hero& h, IWhipHook& anchor, float dt) {
  const Vector3 attach = anchor.GetAttachPoint();
  h.RotateToNormal(attach - h.transform().position());
  moveVector = Flat(attach) - h.GetStaticGrapplePoint();
  engine::AnimationState* animation = h.animationState();
  if (moveVector.sqrMagnitude() < k_ArrivedSqrDistance && animation) {
    auto body = animation->GetCurrent(Hero::BODY_TRACK);
    // Comparing the name of the playing animation makes the loop and the sound start once on
    // arrival instead of at every step.
    const bool hanging = body && !body->isEmptyAnimation() && body->animationName() == grappleHangAnim;
    if (!hanging) {
      animation->SetAnimation(Hero::BODY_TRACK, grappleHangAnim, true);
      if (!reachedAnchorSound.empty()) engine::Audio::PlayOneShotAttached(reachedAnchorSound, gameObject());
    }
  }
  stuckTest(h, anchor, dt);
  // Repeated each step so that brushing the ground does not end the pull. It follows stuckTest,
  // which needs the grounded state from before this call.
  if (engine::CharacterActor* actor = h.controller()) actor->ForceNotGrounded();
}

// With the defaults and a dt of 0.02, about five steps of fast growth stop the hook. Growth of up
// to 0.3 leaves the timer as it is, and an equal or shorter distance takes dt off it.
void GrappleAttach::stuckTest(Hero& h, IWhipHook& anchor, float dt) {
  const bool touching = h.IsAgainstLeftWall || h.IsAgainstRightWall || h.IsHead || h.IsGrounded();
  if (!touching) {
    breakTimer = 0.0f;
    // Infinity makes the first comparison of the next touch count as no growth.
    prevSqrDistance = std::numeric_limits<float>::infinity();
    return;
  }
  const Vector2 center = h.GetCenter();
  const Vector3 offset = anchor.GetAttachPoint() - Vector3{center.x, center.y, h.transform().position().z};
  const float d2 = engine::Mathf::SqrMagnitude(offset);
  // Squared distances weigh a push more when far away: going from 2 to 2.1 units adds 0.41 and
  // counts, while 1 to 1.1 adds 0.21 and does not.
  if (d2 > prevSqrDistance + breakDistanceFudge) {
    breakTimer = std::clamp(breakTimer + dt, 0.0f, timeToBreak);
    if (breakTimer >= timeToBreak) {
      if (GrappleHook* hook = grappleHook()) hook->StopGrapple();
    }
  } else if (d2 <= prevSqrDistance) {
    breakTimer = std::clamp(breakTimer - dt, 0.0f, timeToBreak);
  }
  prevSqrDistance = d2;
}

// Gravity comes back for every anchor type, including those for which the entry left it on. The
// timer and distance are cleared so that the next hold starts fresh.
void GrappleAttach::ExitState(const InputData& /*input*/) {
  if (GrappleHook* hook = grappleHook()) hook->StopGrapple();
  isAttached = false;
  if (Hero* h = hero.get()) h->SetGravityEnabled(true);
  prevSqrDistance = std::numeric_limits<float>::infinity();
  breakTimer = 0.0f;
  moveVector = {};
}
