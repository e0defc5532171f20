#pragma once

#include <string>
#include <vector>

#include "hero/States/AState.h"

// Held without control while the stun counts down; an electric stun shakes the body in place
// and throws it back when it ends.
class Stunned : public AState {
 public:
  std::string electricuteAnim;
  std::string stunnedAnim;
  float shakeRadius = 0.1f;

  void Fields(engine::FieldIO& io) override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
  void ExitState(const InputData& input) override;
};
