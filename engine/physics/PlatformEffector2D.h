#pragma once

#include "engine/core/Component.h"

namespace engine {

// Makes the colliders of its object that are marked usedByEffector one-way for characters:
// passable from below and from the sides, solid from above (along the object's up).
class PlatformEffector2D : public Component {
 public:
  bool useOneWay = true;

  void Fields(FieldIO& io) override;
};

}  // namespace engine
