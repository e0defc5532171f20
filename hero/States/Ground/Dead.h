#pragma once

#include <string>
#include <vector>

#include "hero/States/AState.h"

// Out of health: the body vanishes behind the death effect until the next reset.
class Dead : public AState {
 public:
  std::string deathSound;
  std::string deathAnim;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  const std::vector<std::string>& stateChangePriority() const override;
  bool Reason(const InputData& input) override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
};
