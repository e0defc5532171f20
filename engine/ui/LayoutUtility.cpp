/*
 * Answers how large a rect wants to be by asking its components in turn and stopping at the first
 * that applies. A layout group may ask this class again about its own children, so nested groups
 * are measured recursively down the hierarchy.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// A disabled element counts as absent, so neither its sizes nor its ignore flag apply.
const LayoutElement* elementOf(const RectTransform& rect) {
  const LayoutElement* e = rect.gameObject().GetComponent<LayoutElement>();
  return e && e->enabled() ? e : nullptr;
}
}  // namespace

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  const LayoutElement* e = elementOf(rect);
  return e && e->ignoreLayout;
}

float LayoutUtility::MinSize(const RectTransform& rect, int axis) {
  const LayoutElement* e = elementOf(rect);
  const float own = e ? (axis == 0 ? e->minWidth : e->minHeight) : -1.0f;
  if (own >= 0.0f) return own;
  const LayoutGroup* g = rect.gameObject().GetComponent<LayoutGroup>();
  if (g && g->enabled()) return g->MinSize(axis);
  // Text and images have no minimum of their own.
  return 0.0f;
}

float LayoutUtility::PreferredSize(const RectTransform& rect, int axis) {
  float value = 0.0f;
  const LayoutElement* e = elementOf(rect);
  const float own = e ? (axis == 0 ? e->preferredWidth : e->preferredHeight) : -1.0f;
  if (own >= 0.0f) {
    value = own;
  } else if (const LayoutGroup* g = rect.gameObject().GetComponent<LayoutGroup>(); g && g->enabled()) {
    value = g->PreferredSize(axis);
  } else if (Text* t = rect.gameObject().GetComponent<Text>(); t && t->enabled()) {
    const Vector2 p = t->layout().preferredSize;
    value = axis == 0 ? p.x : p.y;
  } else if (const Image* i = rect.gameObject().GetComponent<Image>(); i && i->enabled()) {
    const Vector2 n = i->NativeSize();
    value = axis == 0 ? n.x : n.y;
  }
  // The minimum is a floor even over an explicit override: preferred 50 with minimum 80 gives 80.
  return std::max(value, MinSize(rect, axis));
}

// Only a layout element can make a rect flexible; a nested group counts as 0 here.
float LayoutUtility::FlexibleSize(const RectTransform& rect, int axis) {
  const LayoutElement* e = elementOf(rect);
  const float own = e ? (axis == 0 ? e->flexibleWidth : e->flexibleHeight) : -1.0f;
  return own >= 0.0f ? own : 0.0f;
}

}  // namespace engine
