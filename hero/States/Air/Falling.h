#pragma once

#include <string>
#include <vector>

#include "hero/States/AState.h"

// Airborne; where both hold, the transition rows put rising first.
class Falling : public AState {
 public:
  std::string fallAnimation;

  void Fields(engine::FieldIO& io) override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
};
