#pragma once

#include "engine/core/FieldIO.h"
#include "engine/core/Ref.h"

namespace engine {

class Selectable;

// Where a move from a selectable goes: nowhere, the nearest selectable in the move's direction
// (horizontal moves only, vertical only, or both), or the authored neighbours.
struct Navigation {
  enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
  Mode mode = Mode::Automatic;
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;

  void Fields(FieldIO& io) {
    io.Field("mode", mode);
    io.Field("selectOnUp", selectOnUp);
    io.Field("selectOnDown", selectOnDown);
    io.Field("selectOnLeft", selectOnLeft);
    io.Field("selectOnRight", selectOnRight);
  }
};

}  // namespace engine
