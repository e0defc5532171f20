/*
 * Measures and arranges a row or a column of children, with one routine serving both directions.
 * Each axis is handled on its own: along the layout direction sizes add up and spare room is
 * shared by flexible weight, while across it each child is fitted to the inner size separately.
 * The same child measurements feed the reported totals and the arranging, so the two agree on
 * preferred sizes.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(HorizontalOrVerticalLayoutGroup, LayoutGroup);

void HorizontalOrVerticalLayoutGroup::Fields(FieldIO& io) {
  LayoutGroup::Fields(io);
  io.Field("spacing", spacing);
  io.Field("childForceExpandWidth", childForceExpandWidth);
  io.Field("childForceExpandHeight", childForceExpandHeight);
  io.Field("childControlWidth", childControlWidth);
  io.Field("childControlHeight", childControlHeight);
  io.Field("reverseArrangement", reverseArrangement);
}

// A child whose size is not controlled reports its own size as both minimum and preferred.
float HorizontalOrVerticalLayoutGroup::childMin(const RectTransform& child, int axis) const {
  return controls(axis) ? LayoutUtility::MinSize(child, axis) : ownSize(child, axis);
}

float HorizontalOrVerticalLayoutGroup::childPreferred(const RectTransform& child, int axis) const {
  return controls(axis) ? LayoutUtility::PreferredSize(child, axis) : ownSize(child, axis);
}

// Force-expand raises the weight to at least 1, even for uncontrolled children: 0 becomes 1 but 3
// stays 3.
float HorizontalOrVerticalLayoutGroup::childFlexible(const RectTransform& child, int axis) const {
  float f = controls(axis) ? LayoutUtility::FlexibleSize(child, axis) : 0.0f;
  if (expands(axis)) f = std::max(f, 1.0f);
  return f;
}

float HorizontalOrVerticalLayoutGroup::total(int axis, bool preferred) const {
  // True for the vertical axis of a column and the horizontal axis of a row.
  const bool alongMain = (axis == 1) == vertical_;
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float sum = 0.0f;
  int count = 0;
  for (RectTransform* child : rectChildren()) {
    const float s = preferred ? childPreferred(*child, axis) : childMin(*child, axis);
    // Along the layout direction the sizes add up; across it the largest child decides. Widths 50
    // and 80 with spacing 10 and padding of 5 on both sides make a row 150 wide.
    sum = alongMain ? sum + s : std::max(sum, s);
    ++count;
  }
  if (alongMain && count > 1) sum += spacing * static_cast<float>(count - 1);
  return sum + pad;
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const { return total(axis, false); }
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const { return total(axis, true); }

void HorizontalOrVerticalLayoutGroup::ArrangeChildren() {
  arrangeAxis(0);
  arrangeAxis(1);
}

void HorizontalOrVerticalLayoutGroup::arrangeAxis(int axis) {
  RectTransform* self = ownRect();
  if (!self) return;
  std::vector<RectTransform*> children = rectChildren();
  // Only this local list is reversed; the hierarchy keeps its order.
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const float size = axis == 0 ? self->size().x : self->size().y;
  const float padStart = axis == 0 ? padding.left : padding.top;
  const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
  const float align = alignmentOnAxis(axis);
  const bool alongMain = (axis == 1) == vertical_;

  if (!alongMain) {
    for (RectTransform* child : children) {
      const float mn = childMin(*child, axis);
      const float pref = childPreferred(*child, axis);
      float s = pref;
      // A flexible child fills the inner size and others stop at their preferred size, but the
      // minimum wins over both, even if the child then overflows.
      if (controls(axis)) s = std::max(mn, childFlexible(*child, axis) > 0.0f ? inner : std::min(inner, pref));
      setChildAlongAxis(*child, axis, padStart + (inner - s) * align, s);
    }
    return;
  }

  const float preferredTotal = total(axis, true);
  float flexibleTotal = 0.0f;
  for (RectTransform* child : children) flexibleTotal += childFlexible(*child, axis);
  // The preferred total already includes padding and gaps, so it is taken from the full size. When
  // room is short this is 0 and children keep their preferred sizes, running past the end.
  const float extra = std::max(0.0f, size - preferredTotal);
  float pos = padStart;
  // Alignment moves the whole run only when no child takes up the spare room.
  if (flexibleTotal <= 0.0f || extra <= 0.0f) pos += extra * align;
  for (RectTransform* child : children) {
    float s = childPreferred(*child, axis);
    // Spare room of 90 with weights 1 and 2 is split into 30 and 60.
    const float share = flexibleTotal > 0.0f ? extra * childFlexible(*child, axis) / flexibleTotal : 0.0f;
    if (controls(axis)) {
      s += share;
      setChildAlongAxis(*child, axis, pos, s);
      pos += s + spacing;
    } else {
      // Own sizes stay; the spare room spreads the children apart instead.
      setChildAlongAxis(*child, axis, pos + share * align, s);
      pos += s + share + spacing;
    }
  }
}

}  // namespace engine
