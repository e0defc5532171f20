#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class FieldIO;

// An axis-aligned box, centred on its object, that clips the renderers at or below it which
// are set to show only inside a mask. Rotation is ignored: the clip is a screen rectangle.
class SpriteMask : public Component {
 public:
  Vector2 size{1.0f, 1.0f};
  Vector2 offset{};

  void Fields(FieldIO& io) override;
  Rect worldRect() const;
};

}  // namespace engine
