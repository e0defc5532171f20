#pragma once

#include <string>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "hero/States/AState.h"

// Sliding down ground too steep to stand on; the body's slide moves the character, not input.
class Slipping : public AState {
 public:
  std::string slipAnim;
  std::string slipLoopSound;
  engine::EventInstance slideLoop;

  void Fields(engine::FieldIO& io) override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
  void ExitState(const InputData& input) override;
};
