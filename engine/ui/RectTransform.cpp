/*
 * Turns anchors, pivot and offsets into a rectangle around the pivot and a matrix to canvas space.
 * Each layout takes the parent's finished rectangle and matrix, so parents must be laid out before
 * their children. Recalculate compares its inputs with the last ones and does the work only on a
 * difference. CanvasCorners reads the stored result, so an edit to the public fields shows there
 * only after the next layout.
 */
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
  // Takes off the part of sizeDelta before the pivot: position 10, sizeDelta 100 and pivot 0.5
  // give 10 - 50 = -40, and offsetMax gives 60.
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1.0f - pivot.x), anchoredPosition.y + sizeDelta.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
  // The size gives up what the corner moves, and the pivot shifts by its share so that offsetMax
  // holds still. Moving offsetMin from -40 to -20 at pivot 0.5 turns sizeDelta 100 into 80 and
  // position 10 into 20, and offsetMax stays 20 + 40 = 60.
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
  // The parent's size is that of its last layout, and zero without a parent rectangle. A value of
  // 300 in a parent 400 wide with anchors 0 and 0.5 gives sizeDelta.x = 300 - 200 = 100.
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
  // Looks one level up only: a direct parent without a RectTransform gives null, even if one sits
  // higher.
  Transform* p = gameObject().transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
  return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::PivotPositionIn(Vector2 parentRectMin, Vector2 parentSize) const {
  // The reference point lies between the anchors at the pivot's fraction: anchors 0.2 and 0.6 with
  // pivot 0.25 give 0.3 of the parent's width.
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
// Bit for bit, so that a zero of the other sign or a NaN counts as a change. The differences are
// gathered without a branch per value: a steady tree asks this of every rectangle twice a frame.
struct Difference {
  std::uint32_t bits = 0;
  // XOR is zero only for equal bits, and OR keeps a difference once it is found.
  void Add(float a, float b) { bits |= std::bit_cast<std::uint32_t>(a) ^ std::bit_cast<std::uint32_t>(b); }
  void Add(Vector2 a, Vector2 b) {
    Add(a.x, b.x);
    Add(a.y, b.y);
  }
  void Add(Vector3 a, Vector3 b) {
    Add(a.x, b.x);
    Add(a.y, b.y);
    Add(a.z, b.z);
  }
  void Add(const Rect& a, const Rect& b) {
    Add(a.x, b.x);
    Add(a.y, b.y);
    Add(a.width, b.width);
    Add(a.height, b.height);
  }
  void Add(const UIMatrix& a, const UIMatrix& b) {
    Add(a.a, b.a);
    Add(a.b, b.b);
    Add(a.c, b.c);
    Add(a.d, b.d);
    Add(a.tx, b.tx);
    Add(a.ty, b.ty);
  }
};
}  // namespace

void RectTransform::Recalculate(Rect parentRectangle, const UIMatrix& parentToCanvas) {
  if (lastInputsValid_) {
    const LayoutInputs& last = lastInputs_;
    const Transform& t = gameObject().transform();
    Difference d;
    d.Add(anchorMin, last.anchorMin);
    d.Add(anchorMax, last.anchorMax);
    d.Add(pivot, last.pivot);
    d.Add(anchoredPosition, last.anchoredPosition);
    d.Add(sizeDelta, last.sizeDelta);
    d.Add(t.localPosition(), last.localPosition);
    d.Add(t.localRotation(), last.localRotation);
    d.Add(t.localScale(), last.localScale);
    d.Add(parentRectangle, last.parentRectangle);
    d.Add(parentToCanvas, last.parentToCanvas);
    if (d.bits == 0) return;
  }
  recalculate(parentRectangle, parentToCanvas);
  // Taken after the work, which may change anchoredPosition and sets the local position. Taken
  // before, the next call would see those writes as a change and lay out again.
  lastInputs_ = currentInputs(parentRectangle, parentToCanvas);
  lastInputsValid_ = true;
}

void RectTransform::recalculate(Rect parentRectangle, const UIMatrix& parentToCanvas) {
  Transform& t = transform();
  const Vector3 current = t.localPosition();
  // A local y moved from 20 to 35 since the last layout adds 15 to anchoredPosition.y. This must
  // come before PivotPositionIn reads that field and SetLocalPosition overwrites the move. On the
  // first layout there is no written position to compare with, so the starting local position is
  // not taken in.
  if (written_ && (current.x != writtenPosition_.x || current.y != writtenPosition_.y)) {
    anchoredPosition += Vector2{current.x - writtenPosition_.x, current.y - writtenPosition_.y};
  }
  const Vector2 s = SizeIn(parentRectangle.size());
  const Vector2 at = PivotPositionIn(parentRectangle.position(), parentRectangle.size());
  // The pivot is the origin: a size of 100 by 40 with pivot (0.5, 0) starts at (-50, 0).
  rect_ = {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  // The transform follows, so world positions (markers, world-space canvases) agree with the rect.
  t.SetLocalPosition({at.x, at.y, current.z});
  writtenPosition_ = at;
  written_ = true;
  const Vector3 scale = t.localScale();
  localToCanvas_ = parentToCanvas * UIMatrix::TRS(at, t.localRotation(), {scale.x, scale.y});
}

void RectTransform::RecalculateAsRoot(Vector2 canvasSize, const UIMatrix& rootToCanvas) {
  // The rectangle and matrix no longer come from the stored inputs, so a later Recalculate must
  // not match them and return early.
  lastInputsValid_ = false;
  rect_ = {-pivot.x * canvasSize.x, -pivot.y * canvasSize.y, canvasSize.x, canvasSize.y};
  localToCanvas_ = rootToCanvas;
}

}  // namespace engine
