#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectOffset.h"

namespace engine {

class RectTransform;

// Places and sizes its active children inside its own rectangle (less the padding). Children
// are anchored to the top-left corner while the group drives them.
class LayoutGroup : public Component {
 public:
  enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
  };

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void Fields(FieldIO& io) override;

  virtual float MinSize(int axis) const = 0;
  virtual float PreferredSize(int axis) const = 0;
  // The UI system calls this after its own rectangle is known, before laying out the children.
  virtual void ArrangeChildren() = 0;

 protected:
  std::vector<RectTransform*> rectChildren() const;
  RectTransform* ownRect() const;
  // The alignment's fraction along an axis: 0 left/top, 0.5 centre, 1 right/bottom.
  float alignmentOnAxis(int axis) const;
  // Puts a child at pos (from the left, or from the top) with this size along the axis.
  static void setChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  // The child's size when the group does not control it.
  static float ownSize(const RectTransform& child, int axis);
};

}  // namespace engine
