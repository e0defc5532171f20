#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// A row or a column of children with spacing. Controlled sizes take the children's preferred
// sizes; force-expand hands the room left over to the children (or to the gaps between them
// when their sizes are their own).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool reverseArrangement = false;

  void Fields(FieldIO& io) override;
  float MinSize(int axis) const override;
  float PreferredSize(int axis) const override;
  void ArrangeChildren() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  float childMin(const RectTransform& child, int axis) const;
  float childPreferred(const RectTransform& child, int axis) const;
  float childFlexible(const RectTransform& child, int axis) const;
  float total(int axis, bool preferred) const;
  void arrangeAxis(int axis);

  bool vertical_;
};

}  // namespace engine
