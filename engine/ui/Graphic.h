#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// Something a canvas draws and a raycast can hit. The tint is the selectable's state colour,
// kept apart from the authored colour so that a state change never loses it.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  void Fields(FieldIO& io) override;

  // One corner of a triangle a graphic draws in place of its rectangle, in the rect's local space.
  struct MeshVertex {
    Vector2 position;
    Color color;
  };
  // A graphic that draws a shape of its own appends its triangles (three corners each, their
  // colours times the graphic's) and answers true; the others draw their rectangle.
  virtual bool FillMesh(std::vector<MeshVertex>& /*triangles*/) const { return false; }

  Color tint() const { return tint_; }
  void SetTint(Color value) { tint_ = value; }

 private:
  Color tint_ = Color::white();
};

}  // namespace engine
