/*
 * Picks and runs one state per update. Awake finds the default state, Start registers the object's
 * states and enters that default, and each update walks the current state's priority list before
 * running whichever state is current afterwards. States are held through Ref handles, which are
 * tested for null before use.
 */
#include "hero/States/StateMachine.h"

#include <typeinfo>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "hero/Character.h"
#include "hero/InputData.h"
#include "hero/States/AState.h"

ENGINE_REGISTER_COMPONENT(StateMachine);

namespace {
constexpr const char* k_DefaultStateType = "Idling";
}

void StateMachine::Awake() {
  character = GetComponent<Character>();
  // The Idling state is the one registered under its own name.
  std::vector<AState*> states;
  gameObject().GetComponents(states);
  for (AState* state : states) {
    if (state->GetStateChangeType() == k_DefaultStateType) {
      defaultState = state;
      break;
    }
  }
  if (!defaultState) engine::Log::Error("StateMachine needs an Idling state on its object", this);
}

void StateMachine::Start() {
  std::vector<AState*> states;
  gameObject().GetComponents(states);
  for (AState* state : states) AddState(*state);
  Reset();
}

void StateMachine::AddState(AState& state) {
  std::string key = state.GetStateChangeType();
  if (tryStateChangeDels.contains(key)) {
    // Two states under one key make an invalid template; the first one keeps the key.
    engine::Log::Error("StateMachine has two states under the key '" + key + "'; " + state.TypeName() + " is ignored",
                       this);
    return;
  }
  engine::Ref<AState> handle(&state);
  // The test goes through the handle, so a state that no longer exists answers false instead of
  // being called.
  ReasonDel reason = [handle](const InputData& input) {
    AState* target = handle.get();
    return target && target->Reason(input);
  };
  tryStateChangeDels.emplace(std::move(key), std::make_pair(std::move(reason), handle));
}

void StateMachine::UpdateStateMachine(const InputData& input) {
  if (!isActiveAndEnabled()) return;
  TryStateChange(input);
  // Read again after the change, so a state entered in this step also performs in this step.
  if (AState* state = currentState.get()) state->PerformState(input);
}

void StateMachine::TryStateChange(const InputData& input) {
  AState* current = currentState.get();
  if (!current) return;
  for (const std::string& type : current->stateChangePriority()) {
    auto it = tryStateChangeDels.find(type);
    if (it == tryStateChangeDels.end()) continue;
    AState* candidate = it->second.second.get();
    if (!candidate || !it->second.first(input)) continue;
    // A state listed in its own row ends the walk when its test holds, without being left and
    // entered again: a stunned character with stun time left never gets as far as Rising. If no
    // test holds, the current state stays.
    if (typeid(*candidate) != typeid(*current)) SetState(*candidate, input);
    return;
  }
}

void StateMachine::SetState(AState& state, const InputData& input) {
  if (AState* current = currentState.get()) current->ExitState(input);
  previousState = currentState;
  // Changed before EnterState, so code run from there already sees the new state as current.
  currentState = engine::Ref<AState>(&state);
  state.EnterState(input);
}

void StateMachine::Reset() {
  SetEnabled(true);
  const InputData& empty = InputData::EmptyInput();
  // Exit and enter run even when the default is already current, so what the interrupted state set
  // up is undone by its own ExitState.
  if (AState* current = currentState.get()) current->ExitState(empty);
  previousState = defaultState;
  currentState = defaultState;
  if (AState* state = defaultState.get()) state->EnterState(empty);
}
