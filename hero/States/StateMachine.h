#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AState;
class Character;
class InputData;

// The character's priority state machine. Once per physics step the character hands it the
// input snapshot: the current state's priority list is walked for the first state whose test
// holds, the change is made if that is another state, then the current state runs.
class StateMachine : public engine::Component {
 public:
  using ReasonDel = std::function<bool(const InputData&)>;

  engine::Ref<Character> character;
  // One entry per registered state, keyed by its GetStateChangeType.
  std::map<std::string, std::pair<ReasonDel, engine::Ref<AState>>, std::less<>> tryStateChangeDels;
  engine::Ref<AState> currentState;
  engine::Ref<AState> previousState;
  engine::Ref<AState> defaultState;  // the object's Idling

  void Awake() override;
  void Start() override;

  void AddState(AState& state);
  void UpdateStateMachine(const InputData& input);
  void TryStateChange(const InputData& input);
  void SetState(AState& state, const InputData& input);
  void Reset();
};
