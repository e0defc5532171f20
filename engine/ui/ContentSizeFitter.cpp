/*
 * Resizes an object's own rectangle, axis by axis, to the size LayoutUtility reports for its
 * content.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Fields(FieldIO& io) {
  io.Field("horizontalFit", horizontalFit);
  io.Field("verticalFit", verticalFit);
}

void ContentSizeFitter::Fit() {
  RectTransform* rt = GetComponent<RectTransform>();
  // Without a RectTransform there is nothing to size.
  if (!rt) return;
  const FitMode modes[2] = {horizontalFit, verticalFit};
  // Width goes first, so the height is measured with the new width already set. An unconstrained
  // axis keeps its size.
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    const float s = modes[axis] == FitMode::MinSize ? LayoutUtility::MinSize(*rt, axis) : LayoutUtility::PreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, s);
  }
}

}  // namespace engine
