/*
 * Loops the rising animation on track 0 and hands the input to the character's air control while
 * the character moves up off the ground.
 */
#include "hero/States/Air/Rising.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/Character.h"
#include "hero/InputData.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Rising, AState);

void Rising::Fields(engine::FieldIO& io) { io.Field("risingAnimation", risingAnimation); }

const std::vector<std::string>& Rising::stateChangePriority() const { return StateTransitionTable::Rising; }

bool Rising::Reason(const InputData& /*input*/) {
  const Character* c = character.get();
  // The comparison is strict, so at the top of a jump, where velocity.y is 0, the test stops
  // holding. A missing character fails it too.
  return c && !c->IsGrounded() && c->velocity.y > 0.0f;
}

void Rising::EnterState(const InputData& /*input*/) {
  Character* c = character.get();
  if (engine::AnimationState* state = c ? c->animationState() : nullptr) state->SetAnimation(0, risingAnimation, true);
}

void Rising::PerformState(const InputData& input) {
  Character* c = character.get();
  if (!c) return;
  c->AirControl(input, hero.get());
}
