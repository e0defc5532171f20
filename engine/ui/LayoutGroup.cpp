/*
 * Supplies what the concrete layout groups share: which children take part, how the alignment
 * splits into axes, and how a position and size are written to a child's rect. Derived groups
 * collect the children first, then place each one axis at a time.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LayoutGroup);

void LayoutGroup::Fields(FieldIO& io) {
  io.Field("padding", padding);
  io.Field("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  // Under an inactive group no child is active: most groups sit in hidden screens.
  if (!gameObject().activeInHierarchy()) return out;
  for (Transform* child : gameObject().transform().children()) {
    GameObject& g = child->gameObject();
    if (!g.activeInHierarchy() || g.destroyRequested()) continue;
    RectTransform* rt = g.GetComponent<RectTransform>();
    if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
  }
  return out;
}

RectTransform* LayoutGroup::ownRect() const { return gameObject().GetComponent<RectTransform>(); }

float LayoutGroup::alignmentOnAxis(int axis) const {
  // The enum runs in rows of three, so the remainder is the column and the quotient the row:
  // MiddleRight is 5, giving 1 across and 0.5 down.
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  if (axis == 0) {
    child.anchorMin.x = 0.0f;
    child.anchorMax.x = 0.0f;
    child.sizeDelta.x = size;
    child.anchoredPosition.x = pos + size * child.pivot.x;
  } else {
    child.anchorMin.y = 1.0f;
    child.anchorMax.y = 1.0f;
    child.sizeDelta.y = size;
    // Positions count down from the top while the rect's y runs up, hence the negation. Position
    // 10, size 40 and pivot 0.5 give -30.
    child.anchoredPosition.y = -pos - size * (1.0f - child.pivot.y);
  }
}

float LayoutGroup::ownSize(const RectTransform& child, int axis) {
  RectTransform* parent = child.parentRect();
  // Without a parent rect the child is measured against a zero size.
  const Vector2 s = child.SizeIn(parent ? parent->size() : Vector2{});
  return axis == 0 ? s.x : s.y;
}

}  // namespace engine
