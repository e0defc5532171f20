#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "hero/States/AState.h"

namespace engine {
class GameObject;
}

class IInteractionPoint;

// Held at an interaction point while it runs: the hero is invincible, loops its pose, steps to the
// nearest standing point facing the interactable and stays until the interaction is over. No
// input asks for an interaction in this game, so play never enters it.
class Interacting : public AState {
 public:
  static constexpr float k_StepSeconds = 0.5f;

  engine::Ref<engine::GameObject> currentInteractable;  // set and cleared by interaction points
  std::string interactingAnim;
  bool lockInState = false;

  void Fields(engine::FieldIO& io) override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void ExitState(const InputData& input) override;
  void OnDestroy() override;

 private:
  IInteractionPoint* interactionPoint() const;
  void stopListening();
  void endInteraction();

  engine::Ref<engine::GameObject> listenedTo_;
  engine::Event<bool>::Id endListener_ = 0;
  engine::TweenHandle step_;
};
