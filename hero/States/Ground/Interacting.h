#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "hero/States/AState.h"

namespace engine {
class GameObject;
}

// Held at an interaction point while it runs. No input asks for an interaction yet, so the
// state is never entered; its entry only makes the character invincible and loops its pose.
class Interacting : public AState {
 public:
  engine::Ref<engine::GameObject> currentInteractable;  // set and cleared by interaction points
  std::string interactingAnim;
  bool lockInState = false;

  void Fields(engine::FieldIO& io) override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void ExitState(const InputData& input) override;
};
