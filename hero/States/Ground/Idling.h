#pragma once

#include <string>
#include <vector>

#include "hero/States/AState.h"

// Standing on stable ground. After a long stay the long idle animation takes over.
class Idling : public AState {
 public:
  std::string idleAnim;
  std::string longIdleAnimation;
  float longIdleTimer = 0.0f;
  float longIdleTotalTime = 60.0f;
  bool longIdleFlag = false;

  void Fields(engine::FieldIO& io) override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
  void ExitState(const InputData& input) override;
};
