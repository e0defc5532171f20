/*
 * Throws the hook and keeps the hero steerable while it is out. A press or a true buffered()
 * enters the state, and Fire launches the hook, stores the aim and counts the throw. PerformState
 * then throws again when the hook is idle and off cooldown, or clears isGrappling so that the
 * state can end. The hold time is gathered in FixedUpdate, apart from the enter, perform and exit
 * calls.
 */
#include "hero/States/Air/GrappleStart.h"

#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/skeleton/AnimationState.h"
#include "foundation/Util/BasicUtils.h"
#include "hero/GrappleHook.h"
#include "hero/Hero.h"
#include "hero/InputData.h"
#include "hero/States/Air/GrappleAchievement.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(GrappleStart, AState);

namespace {

constexpr int k_MissesForAchievement = 100;

}  // namespace

void GrappleStart::Fields(engine::FieldIO& io) {
  io.Field("grappleAnimation", grappleAnimation);
  io.Field("inputBufferTime", inputBufferTime);
}

const std::vector<std::string>& GrappleStart::stateChangePriority() const {
  return StateTransitionTable::GrappleStart;
}

GrappleHook* GrappleStart::grappleHook() const {
  const Hero* h = hero.get();
  return h ? h->grappleHook.get() : nullptr;
}

bool GrappleStart::Reason(const InputData& input) { return input.NormalAttack || buffered() || isGrappling; }

void GrappleStart::Fire(const InputData& input) {
  Hero* h = hero.get();
  isGrappling = true;
  if (!h) return;
  // Stored because later input changes the aim; PerformState writes this value back at its end.
  aimOnStart = BasicUtils::GetInputWithDefaultDirection(h->isFacingRight, h->inputData.aimAxis);
  if (GrappleHook* hook = grappleHook()) {
    hook->FireGrapple(input);
  } else {
    engine::Log::Error("GrappleStart: hero '" + h->gameObject().name + "' has no grappling hook to throw", this);
  }
  if (engine::AnimationState* state = h->animationState()) {
    state->SetAnimation(Hero::THROW_TRACK, grappleAnimation, false);
    // The queued empty animation frees the throw track after the throw, which does not loop.
    state->AddEmptyAnimation(Hero::THROW_TRACK, 0.1f, 0.25f);
  }
  // Every throw counts as a miss until GrappleAttach sets the count to zero on a hold. From 100 on
  // each throw asks for the achievement, and the helper drops the request if the save has it.
  h->unHookedGrapplesInARow += 1;
  if (h->unHookedGrapplesInARow >= k_MissesForAchievement) UnlockGrappleAchievement(DefinedAchievements::ID::GRAPPLE_MISS_100);
}

void GrappleStart::EnterState(const InputData& input) {
  Fire(input);
  Hero* h = hero.get();
  if (!h) return;
  h->SetAimerPosition({});
  // Particles start only for a throw made on the ground; ExitState turns them off in either case.
  if (h->IsGrounded()) h->ToggleFootParticles(true);
}

void GrappleStart::PerformState(const InputData& input) {
  Hero* h = hero.get();
  if (!h) return;
  const engine::CharacterActor* actor = h->controller();
  // A missing actor counts as airborne, which also keeps isStableGround() from being called on
  // null below.
  const bool grounded = actor && actor->isGrounded();
  // On unstable ground the throw slides without control.
  if (!grounded || actor->isStableGround()) h->ApplyXAcceleration(input);
  if (actor && !actor->wasGrounded() && actor->isGrounded()) h->OnLandedOnGround();
  h->RotateToNormal();
  h->FaceRight(input);
  h->SetFaceAim(input.aimAxis);

  GrappleHook* hook = grappleHook();
  const bool hookActive = hook && hook->isActive();
  // A repeat throw needs no new entry into the state. A press during the cooldown with the hook
  // idle falls to the second branch and clears isGrappling.
  if ((input.NormalAttack || buffered()) && hook && !hookActive && !hook->onCooldown()) {
    Fire(input);
  } else if (!hookActive) {
    isGrappling = false;
  }
  // The rest of the step and the hook's drawing see the throw's direction.
  h->inputData.aimAxis = aimOnStart;
}

void GrappleStart::ExitState(const InputData& /*input*/) {
  if (Hero* h = hero.get()) h->ToggleFootParticles(false);
  isGrappling = false;
}

// Letting go for one step starts the hold time again from zero. With touch controls the early
// return leaves the timer at its last value.
void GrappleStart::FixedUpdate() {
  if (InputData::isUsingTouchController()) return;
  const Hero* h = hero.get();
  if (h && h->inputData.HoldNormalAttack) {
    inputBufferTimer += engine::Time::deltaTime();
  } else {
    inputBufferTimer = 0.0f;
  }
}
