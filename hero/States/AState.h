#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Character;
class Hero;
class InputData;
class StateMachine;

// Base of every state of a character. A state names the states it may change to, highest
// priority first, and tests whether it should be entered now; the state machine does the rest.
// States are keyed by their registered component name.
class AState : public engine::Component {
 public:
  engine::Ref<StateMachine> stateMachine;
  engine::Ref<Character> character;
  engine::Ref<Hero> hero;  // none on a character that is not the hero

  // The state names this state may change to, in priority order; its own name keeps it while
  // its own test holds.
  virtual const std::vector<std::string>& stateChangePriority() const = 0;
  // The registry key: by default the state's own registered name.
  virtual std::string GetStateChangeType() const { return TypeName(); }
  void Awake() override;
  virtual bool Reason(const InputData& input) = 0;
  virtual void EnterState(const InputData& /*input*/) {}
  virtual void PerformState(const InputData& /*input*/) {}
  virtual void ExitState(const InputData& /*input*/) {}
};
