#pragma once

namespace engine {

class RectTransform;

// The minimum, preferred and flexible sizes of a rect along an axis (0 horizontal, 1 vertical),
// from its layout element, its layout group, its text or its image, in that order of precedence.
class LayoutUtility {
 public:
  static float MinSize(const RectTransform& rect, int axis);
  static float PreferredSize(const RectTransform& rect, int axis);
  static float FlexibleSize(const RectTransform& rect, int axis);
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
