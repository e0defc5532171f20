/*
 * Handles a character that is off the ground: the state holds until the character is grounded,
 * loops the fall animation from entry and passes the input to the character's air control at every
 * step.
 */
#include "hero/States/Air/Falling.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/Character.h"
#include "hero/InputData.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Falling, AState);

void Falling::Fields(engine::FieldIO& io) { io.Field("fallAnimation", fallAnimation); }

const std::vector<std::string>& Falling::stateChangePriority() const { return StateTransitionTable::Falling; }

// A missing character reads as not falling.
bool Falling::Reason(const InputData& /*input*/) {
  const Character* c = character.get();
  return c && !c->IsGrounded();
}

void Falling::EnterState(const InputData& /*input*/) {
  Character* c = character.get();
  if (engine::AnimationState* state = c ? c->animationState() : nullptr) state->SetAnimation(0, fallAnimation, true);
}

void Falling::PerformState(const InputData& input) {
  Character* c = character.get();
  if (!c) return;
  // The hero is null for a character that is not the hero, so AirControl has to accept that.
  c->AirControl(input, hero.get());
}
