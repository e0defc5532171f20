/*
 * Keeps a standing character on its idle animation, still applying input to its facing and
 * sideways speed, and swaps in a long idle animation after enough time. EnterState restarts the
 * timer and ExitState clears the flag, so each stay counts from zero. Both are needed for the long
 * idle to play again on a later visit.
 */
#include "hero/States/Ground/Idling.h"

#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/Attributes/IWeightless.h"
#include "hero/Character.h"
#include "hero/Hero.h"
#include "hero/InputData.h"
#include "hero/States/StateMachine.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Idling, AState);

void Idling::Fields(engine::FieldIO& io) {
  io.Field("idleAnim", idleAnim);
  io.Field("longIdleAnimation", longIdleAnimation);
  io.Field("longIdleTotalTime", longIdleTotalTime);
}

const std::vector<std::string>& Idling::stateChangePriority() const { return StateTransitionTable::Idling; }

bool Idling::Reason(const InputData& /*input*/) {
  Character* c = character.get();
  if (!c) return false;
  // A weightless character may idle anywhere, so this comes before the ground test, which it could
  // fail.
  if (dynamic_cast<IWeightless*>(c)) return true;
  engine::CharacterActor* actor = c->controller();
  return actor && actor->isGrounded() && actor->isStableGround();
}

void Idling::EnterState(const InputData& /*input*/) {
  longIdleTimer = 0.0f;
  Character* c = character.get();
  if (!c) return;
  if (engine::AnimationState* state = c->animationState()) state->SetAnimation(0, idleAnim, true);
  AState* previous = stateMachine ? stateMachine->previousState.get() : nullptr;
  // The landing callback belongs to whichever state follows the fall, so it depends on
  // previousState already naming the state just left.
  if (previous && previous->GetStateChangeType() == "Falling") c->OnLandedOnGround();
}

void Idling::PerformState(const InputData& input) {
  longIdleTimer += engine::Time::fixedDeltaTime();
  Character* c = character.get();
  if (!c) return;
  c->FaceRight(input);
  c->ApplyXAcceleration(input);
  c->RotateToNormal();
  if (Hero* h = hero.get()) h->ShowAim(input.aimAxis);
  // The flag makes the switch happen once per stay; without it the long animation would restart on
  // each call after the limit and stay at its beginning.
  if (!longIdleFlag && longIdleTimer >= longIdleTotalTime) {
    if (engine::AnimationState* state = c->animationState()) {
      state->SetAnimation(0, longIdleAnimation, true);
    }
    longIdleFlag = true;
  }
}

void Idling::ExitState(const InputData& /*input*/) { longIdleFlag = false; }
