#include "hero/States/Ground/Interacting.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/Attributes/Health.h"
#include "hero/Character.h"
#include "hero/InputData.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Interacting, AState);

void Interacting::Fields(engine::FieldIO& io) { io.Field("interactingAnim", interactingAnim); }

const std::vector<std::string>& Interacting::stateChangePriority() const { return StateTransitionTable::Interacting; }

bool Interacting::Reason(const InputData& input) { return input.isInteracting && currentInteractable; }

void Interacting::EnterState(const InputData& /*input*/) {
  Character* c = character.get();
  if (!c) return;
  if (Health* health = c->health.get()) health->SetIsInvincible(true);
  if (engine::AnimationState* state = c->animationState()) {
    state->SetAnimation(0, interactingAnim, true);
  }
  lockInState = true;
}

void Interacting::ExitState(const InputData& /*input*/) {
  lockInState = false;
  if (Character* c = character.get()) {
    if (Health* health = c->health.get()) health->SetIsInvincible(false);
  }
}
