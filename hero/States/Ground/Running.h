#pragma once

#include <string>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "hero/States/AState.h"

// Moving on stable ground under the move input, with the run loop's sound following the speed.
class Running : public AState {
 public:
  std::string runAnim;
  std::string runSound;
  engine::EventInstance runLoop;

  void Fields(engine::FieldIO& io) override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
  void ExitState(const InputData& input) override;
};
