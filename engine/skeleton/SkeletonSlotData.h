#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

// A slot's setup: the bone it hangs on, its colour and the attachment it shows (empty for none).
// Slots draw in the order they are listed.
struct SkeletonSlotData {
  std::string name;
  int bone = 0;
  Color color{};
  std::string attachment;
};

}  // namespace engine
