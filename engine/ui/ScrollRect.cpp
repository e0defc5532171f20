/*
 * Moves the content's anchored position by drags, by inertia or a spring in LateUpdate, and by
 * direct calls that set a normalised position. Limits are worked out in the viewport's space,
 * where calculateOffset tells how far the content must move to cover the view again. Each move
 * lays the content out at once, so the bounds read next are current, and then raises
 * onValueChanged. During a drag LateUpdate moves nothing and, with inertia on, measures the
 * velocity that it spends after the drag ends.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect);

namespace {
float rubberDelta(float overStretching, float viewSize) {
  // A view without size gives no stretch, which also keeps the division below from dividing by
  // zero.
  if (viewSize <= 0.0f) return 0.0f;
  const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
  // The stretch grows ever more slowly and approaches viewSize without passing it: 100 past the
  // edge of a 200 view gives (1 - 1 / 1.275) * 200, about 43.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

float& at(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void ScrollRect::Fields(FieldIO& io) {
  io.Field("content", content);
  io.Field("viewport", viewport);
  io.Field("horizontal", horizontal);
  io.Field("vertical", vertical);
  io.Field("movementType", movementType);
  io.Field("elasticity", elasticity);
  io.Field("inertia", inertia);
  io.Field("decelerationRate", decelerationRate);
}

void ScrollRect::OnDisable() {
  // Neither a drag nor a glide resumes when the component is enabled again.
  dragging_ = false;
  velocity_ = {};
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

// The content's rectangle follows its anchored position at once, not at the next layout.
void ScrollRect::refreshContent() const {
  RectTransform* c = content.get();
  if (!c) return;
  if (RectTransform* parent = c->parentRect()) c->Recalculate(parent->rect(), parent->localToCanvas());
}

Rect ScrollRect::viewBounds() const {
  RectTransform* v = viewRect();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return {};
  // Goes from the content up to the canvas and down into the view, so both must share a canvas. A
  // rotation can make any corner the extreme one, so all four are measured.
  const UIMatrix toView = v->localToCanvas().Inverse() * c->localToCanvas();
  const Rect r = c->rect();
  const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  for (const Vector2& p : corners) {
    const Vector2 q = toView.MultiplyPoint(p);
    minX = std::min(minX, q.x);
    minY = std::min(minY, q.y);
    maxX = std::max(maxX, q.x);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect ScrollRect::paddedContentBounds() const {
  Rect b = contentBounds();
  const Rect view = viewBounds();
  RectTransform* c = content.get();
  const Vector2 pivot = c ? c->pivot : Vector2{0.5f, 0.5f};
  // The pivot decides which side grows. Content 100 wide in a 300 view has an excess of 200: pivot
  // 0 adds it all on the right, pivot 1 all on the left.
  if (b.width < view.width) {
    const float excess = view.width - b.width;
    b.x -= excess * pivot.x;
    b.width = view.width;
  }
  if (b.height < view.height) {
    const float excess = view.height - b.height;
    b.y -= excess * pivot.y;
    b.height = view.height;
  }
  return b;
}

Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
  Vector2 offset;
  // The result is a correction on top of delta, and zero means that the move is within the limits.
  if (movementType == MovementType::Unrestricted) return offset;
  const Rect b = paddedContentBounds();
  const Rect view = viewBounds();
  Vector2 mn{b.x, b.y}, mx{b.x + b.width, b.y + b.height};
  if (horizontal) {
    // With the view at 0 to 300 and the content at -50 to 550, a delta of 80 puts the left edge at
    // 30, so the offset is -30. The padding makes the content at least as wide as the view, so one
    // edge at a time can leave a gap.
    mn.x += delta.x;
    mx.x += delta.x;
    if (mn.x > view.x) {
      offset.x = view.x - mn.x;
    } else if (mx.x < view.x + view.width) {
      offset.x = view.x + view.width - mx.x;
    }
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    if (mx.y < view.y + view.height) {
      offset.y = view.y + view.height - mx.y;
    } else if (mn.y > view.y) {
      offset.y = view.y - mn.y;
    }
  }
  return offset;
}

Vector2 ScrollRect::normalizedPosition() const {
  const Rect b = paddedContentBounds();
  const Rect view = viewBounds();
  Vector2 n;
  for (int axis = 0; axis < 2; ++axis) {
    const float contentSize = axis == 0 ? b.width : b.height;
    const float viewSize = axis == 0 ? view.width : view.height;
    const float contentMin = axis == 0 ? b.x : b.y;
    const float viewMin = axis == 0 ? view.x : view.y;
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (contentSize <= viewSize + 1e-4f) {
      at(n, axis) = viewMin > contentMin + 1e-4f ? 1.0f : 0.0f;
    } else {
      // A content of 600 that starts 150 before a view of 300 gives 150 / 300 = 0.5.
      at(n, axis) = (viewMin - contentMin) / (contentSize - viewSize);
    }
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  // Each axis that moves raises onValueChanged itself, so one call can raise it twice.
  setNormalized(0, value.x);
  setNormalized(1, value.y);
}

void ScrollRect::setNormalized(int axis, float value) {
  RectTransform* c = content.get();
  // A NaN or an infinity would otherwise end up in the content's anchored position.
  if (!c || !std::isfinite(value)) return;
  refreshContent();
  const Rect b = paddedContentBounds();
  const Rect view = viewBounds();
  const float hidden = axis == 0 ? b.width - view.width : b.height - view.height;
  const float viewMin = axis == 0 ? view.x : view.y;
  const float contentMin = axis == 0 ? b.x : b.y;
  // The inverse of normalizedPosition: 0.5 with 300 hidden puts the content's start 150 before the
  // view's.
  const float wanted = viewMin - value * hidden;
  const float delta = wanted - contentMin;
  if (std::fabs(delta) < 1e-4f) return;
  Vector2 p = c->anchoredPosition;
  at(p, axis) += delta;
  c->anchoredPosition = p;
  at(velocity_, axis) = 0.0f;
  refreshContent();
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::setContentPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 p = c->anchoredPosition;
  // An axis that is switched off keeps its coordinate, whatever the caller asks for.
  if (horizontal) p.x = position.x;
  if (vertical) p.y = position.y;
  if (p == c->anchoredPosition) return;
  c->anchoredPosition = p;
  refreshContent();
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData* eventData) {
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  if (!eventData || !v || !c || !isActiveAndEnabled()) return;
  // Taking hold stops a glide even if the pointer cannot be mapped into the view below.
  velocity_ = {};
  if (!UISystem::ScreenToLocal(*v, eventData->position, pointerStartLocal_)) return;
  // Each drag event is measured from these two starts and not from the previous event, so stretch
  // at an edge does not add up.
  contentStartPosition_ = c->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData* eventData) {
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  if (!dragging_ || !eventData || !v || !c || !isActiveAndEnabled()) return;
  Vector2 local;
  if (!UISystem::ScreenToLocal(*v, eventData->position, local)) return;
  refreshContent();
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The bounds reflect the content's current position, so the limit check takes the difference
  // from there and not from the drag's start.
  const Vector2 offset = calculateOffset(position - c->anchoredPosition);
  position += offset;
  // The position now sits on the edge, and elastic movement gives part of the overshoot back. An
  // offset of -30 in a 300 view leaves the content about 15.6 past the edge; clamped movement
  // stays on it.
  if (movementType == MovementType::Elastic) {
    const Rect view = viewBounds();
    if (offset.x != 0.0f) position.x -= rubberDelta(offset.x, view.width);
    if (offset.y != 0.0f) position.y -= rubberDelta(offset.y, view.height);
  }
  setContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData*) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  refreshContent();
  const Vector2 offset = calculateOffset({});
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      // Out of bounds the spring comes before inertia. It starts from the current velocity, so a
      // glide over the edge slows and turns back without a jump.
      if (movementType == MovementType::Elastic && at(offset, axis) != 0.0f) {
        float speed = at(velocity_, axis);
        at(position, axis) = Mathf::SmoothDamp(at(position, axis), at(position, axis) + at(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        at(velocity_, axis) = speed;
      } else if (inertia) {
        // The power makes the decay independent of frame rate: at a rate of 0.135 a velocity of
        // 1000 is down to 135 after one second. Below 1 unit per second it stops, or it would
        // creep on for a long time.
        at(velocity_, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(at(velocity_, axis)) < 1.0f) at(velocity_, axis) = 0.0f;
        at(position, axis) += at(velocity_, axis) * dt;
      } else {
        at(velocity_, axis) = 0.0f;
      }
    }
    // This frame's glide may have passed the edge, so it is cut back before the content is moved.
    if (movementType == MovementType::Clamped) position += calculateOffset(position - c->anchoredPosition);
    setContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    const Vector2 fresh = (c->anchoredPosition - previousPosition_) / dt;
    // Blends towards the newest speed, a fifth of the way at a dt of 0.02, so holding still before
    // letting go makes the throw fade.
    velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.0f);
  }
  // Stored outside drags too, so that a drag's first frame measures only that frame's move.
  previousPosition_ = c->anchoredPosition;
}

}  // namespace engine
