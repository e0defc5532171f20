#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A rectangle of colour or a sprite: whole, nine-sliced by the sprite's borders, or filled to a
// fraction along one axis.
class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  enum class FillOrigin { LeftOrBottom = 0, RightOrTop = 1 };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::LeftOrBottom;
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  void Fields(FieldIO& io) override;
  // The sprite's size in canvas units (pixels times the reference pixels per unit over its own).
  Vector2 NativeSize() const;
};

}  // namespace engine
