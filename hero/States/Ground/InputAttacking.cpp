/*
 * Chooses attacks from a list by input and chains them. A press puts an attack in nextAttack, and
 * startQueued moves it to currentAttack, which the base class reads through getCurrentAttack.
 * Reset empties both, which ends the state's claim to stay.
 */
#include "hero/States/Ground/InputAttacking.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/skeleton/TrackEntry.h"
#include "hero/Attacks/AttackData.h"
#include "hero/States/StateMachine.h"

ENGINE_REGISTER_COMPONENT_DERIVED(InputAttacking, Attacking);

void InputAttacking::Fields(engine::FieldIO& io) {
  Attacking::Fields(io);
  io.Field("attacks", attacks);
}

std::shared_ptr<AttackData> InputAttacking::GetReasonedAttack(const InputData& input) const {
  // List order is priority: if two attacks accept the same input, the earlier one wins.
  for (const std::shared_ptr<AttackData>& attack : attacks) {
    if (attack && attack->Reason(input)) return attack;
  }
  return nullptr;
}

bool InputAttacking::Reason(const InputData& input) {
  if (currentAttack) return true;
  const StateMachine* machine = stateMachine.get();
  const AState* current = machine ? machine->currentState.get() : nullptr;
  // No new attack is asked for while an Attacking state is current; follow-ups go through queue
  // instead.
  const bool inAttack = dynamic_cast<const Attacking*>(current) != nullptr;
  return !inAttack && GetReasonedAttack(input) != nullptr;
}

void InputAttacking::EnterState(const InputData& input) {
  subscribeAnimation();
  queue(input, QueueFrom::FirstAttack);
  startQueued(input);
}

void InputAttacking::queue(const InputData& input, QueueFrom from) {
  if (nextAttack || !input.NormalAttack) return;
  // A follow-up press during the warm-up is dropped, while one during Striking or CoolingDown is
  // kept. Only one attack waits at a time.
  if (from == QueueFrom::FirstAttack || subState != SubState::WarmingUp)
    nextAttack = GetReasonedAttack(input);
}

void InputAttacking::startQueued(const InputData& input) {
  currentAttack = nextAttack;
  nextAttack.reset();
  StartAttack(input);
}

void InputAttacking::PerformState(const InputData& input) {
  Attacking::PerformState(input);
  queue(input, QueueFrom::ExistingAttack);
  // A combo: the queued attack follows as soon as the current one cools down.
  if (nextAttack && subState == SubState::CoolingDown) startQueued(input);
}

void InputAttacking::Reset() {
  Attacking::Reset();
  currentAttack.reset();
  nextAttack.reset();
}

void InputAttacking::OnAnimationComplete(engine::TrackEntry& entry) {
  // Reset would discard a waiting attack, so it is held back while there is one.
  if (!currentAnimation.empty() && entry.animationName() == currentAnimation && !nextAttack) Reset();
}
