#pragma once

#include "engine/core/Component.h"

// Names the material of the ground object it sits on, for footstep sounds and dust.
class AMaterial : public engine::Component {
 public:
  // The kinds in footstep-table order: the value is what the step sound is given.
  enum class Kind : int {
    Dirt = 0,
    Grass = 1,
    Leaves = 2,
    Stone = 3,
    Metal = 4,
    Water = 5,
  };
  static constexpr int KIND_COUNT = 6;

  virtual Kind kind() const = 0;
};
