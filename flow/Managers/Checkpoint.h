#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class FieldIO;
}
class SavePoint;

// One entry of a level's checkpoint list: index 0 is the start, the last the exit, the others
// checkpoint tubes. A plain record authored inside the level controller.
class Checkpoint {
 public:
  int index = 0;               // position in the list; renumbered when the level controller is created
  engine::Vector2 position{};  // where the tube or exit stands and the hero respawns
  engine::Rect trigger{0.0f, 0.0f, 2.0f, 2.0f};  // the tube's trigger box: offset (x, y), size
  float tubeHeight = 10.0f;
  engine::Ref<SavePoint> savePoint;  // the tube or exit spawned for it; never authored

  void Fields(engine::FieldIO& io);
};
