#pragma once

#include "hero/Attacks/AttackData.h"

// The attack made by the hook press.
class SpecialAttack : public AttackData {
 public:
  bool Reason(const InputData& input) override;
};
