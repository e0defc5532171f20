#include "engine/ui/RectTransform.h"

#include <bit>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

void RectTransform::Fields(FieldIO& io) {
  io.Field("anchorMin", anchorMin);
  io.Field("anchorMax", anchorMax);
  io.Field("pivot", pivot);
  io.Field("anchoredPosition", anchoredPosition);
  io.Field("sizeDelta", sizeDelta);
}

// With anchors that meet, offsets and sizeDelta are the same thing seen from two corners.
Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1.0f - pivot.x), anchoredPosition.y + sizeDelta.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 change = value - offsetMin();
  sizeDelta -= change;
  anchoredPosition += Vector2{change.x * (1.0f - pivot.x), change.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 change = value - offsetMax();
  sizeDelta += change;
  anchoredPosition += Vector2{change.x * pivot.x, change.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
  RectTransform* parent = parentRect();
  const Vector2 parentSize = parent ? parent->size() : Vector2{};
  if (axis == Axis::Horizontal) {
    sizeDelta.x = value - parentSize.x * (anchorMax.x - anchorMin.x);
  } else {
    sizeDelta.y = value - parentSize.y * (anchorMax.y - anchorMin.y);
  }
}

std::array<Vector2, 4> RectTransform::CanvasCorners() const {
  const Rect r = rect_;
  return {localToCanvas_.MultiplyPoint({r.x, r.y}), localToCanvas_.MultiplyPoint({r.x, r.y + r.height}),
          localToCanvas_.MultiplyPoint({r.x + r.width, r.y + r.height}),
          localToCanvas_.MultiplyPoint({r.x + r.width, r.y})};
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = gameObject().transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
  return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::PivotPositionIn(Vector2 parentRectMin, Vector2 parentSize) const {
  const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
  const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
  return {parentRectMin.x + parentSize.x * ax + anchoredPosition.x,
          parentRectMin.y + parentSize.y * ay + anchoredPosition.y};
}

RectTransform::LayoutInputs RectTransform::currentInputs(Rect parentRectangle, const UIMatrix& parentToCanvas) const {
  const Transform& t = transform();
  return {parentRectangle, parentToCanvas, anchorMin,         anchorMax,         pivot,
          anchoredPosition, sizeDelta,      t.localPosition(), t.localRotation(), t.localScale()};
}

namespace {
// Bit for bit, so that a zero of the other sign or a NaN counts as a change.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(Vector2 a, Vector2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }
bool Same(Vector3 a, Vector3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(const Rect& a, const Rect& b) {
  return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}
bool Same(const UIMatrix& a, const UIMatrix& b) {
  return Same(a.a, b.a) && Same(a.b, b.b) && Same(a.c, b.c) && Same(a.d, b.d) && Same(a.tx, b.tx) && Same(a.ty, b.ty);
}
}  // namespace

void RectTransform::Recalculate(Rect parentRectangle, const UIMatrix& parentToCanvas) {
  if (lastInputsValid_) {
    // Read in place, cheapest first: a steady tree asks this of every rectangle twice a frame.
    const LayoutInputs& last = lastInputs_;
    const Transform& t = transform();
    if (Same(anchoredPosition, last.anchoredPosition) && Same(sizeDelta, last.sizeDelta) &&
        Same(t.localPosition(), last.localPosition) && Same(parentRectangle, last.parentRectangle) &&
        Same(parentToCanvas, last.parentToCanvas) && Same(anchorMin, last.anchorMin) &&
        Same(anchorMax, last.anchorMax) && Same(pivot, last.pivot) && Same(t.localRotation(), last.localRotation) &&
        Same(t.localScale(), last.localScale)) {
      return;
    }
  }
  recalculate(parentRectangle, parentToCanvas);
  lastInputs_ = currentInputs(parentRectangle, parentToCanvas);
  lastInputsValid_ = true;
}

void RectTransform::recalculate(Rect parentRectangle, const UIMatrix& parentToCanvas) {
  Transform& t = transform();
  const Vector3 current = t.localPosition();
  if (written_ && (current.x != writtenPosition_.x || current.y != writtenPosition_.y)) {
    anchoredPosition += Vector2{current.x - writtenPosition_.x, current.y - writtenPosition_.y};
  }
  const Vector2 s = SizeIn(parentRectangle.size());
  const Vector2 at = PivotPositionIn(parentRectangle.position(), parentRectangle.size());
  rect_ = {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  // The transform follows, so world positions (markers, world-space canvases) agree with the rect.
  t.SetLocalPosition({at.x, at.y, current.z});
  writtenPosition_ = at;
  written_ = true;
  const Vector3 scale = t.localScale();
  localToCanvas_ = parentToCanvas * UIMatrix::TRS(at, t.localRotation(), {scale.x, scale.y});
}

void RectTransform::RecalculateAsRoot(Vector2 canvasSize, const UIMatrix& rootToCanvas) {
  lastInputsValid_ = false;
  rect_ = {-pivot.x * canvasSize.x, -pivot.y * canvasSize.y, canvasSize.x, canvasSize.y};
  localToCanvas_ = rootToCanvas;
}

}  // namespace engine
