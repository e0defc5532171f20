#pragma once

#include <vector>

#include "engine/core/Ref.h"

class LevelDisplay;

// The doors of one world, in floor order.
struct LevelList {
  std::vector<engine::Ref<LevelDisplay>> levels;
};
