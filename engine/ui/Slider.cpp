/*
 * Turns pointer and directional input into a number between two ends and shows it by moving the
 * anchors of a fill and a handle. Pointer presses and drags become a 0..1 position, directional
 * moves become a step, and both end in set(), which clamps, stores, redraws and then notifies. The
 * visuals are derived from value_ alone, so code that changes the range or direction directly sees
 * no redraw until value_ next changes or the slider is enabled.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(Slider, Selectable);

void Slider::Fields(FieldIO& io) {
  Selectable::Fields(io);
  io.Field("fillRect", fillRect);
  io.Field("handleRect", handleRect);
  io.Field("direction", direction);
  io.Field("minValue", minValue);
  io.Field("maxValue", maxValue);
  io.Field("wholeNumbers", wholeNumbers);
  io.Field("value", value_);
}

void Slider::OnEnable() {
  // Fields() hands value_ over directly, bypassing set(), so it is brought into range and drawn
  // here, without firing onValueChanged.
  value_ = clampValue(value_);
  updateVisuals();
}

float Slider::clampValue(float v) const {
  // std::clamp would let NaN through, so any non-finite input, even positive infinity, becomes
  // minValue first.
  if (!std::isfinite(v)) v = minValue;
  // The ends may be given in descending order, but std::clamp requires lo <= hi.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero below. Descending ends still work: from 10 to 0, a value of
  // 7.5 gives -2.5 / -10 = 0.25.
  if (std::fabs(maxValue - minValue) < 1e-6f) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::set(float v, bool notify) {
  v = clampValue(v);
  // Compared after clamping, so dragging on past an end neither redraws nor notifies again.
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::updateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  auto setAxis = [a](Vector2& v, float x) { (a == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect.get()) {
    // Both anchors are reset to the full area first, so an edge set under another direction does
    // not linger. At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    fill->anchorMin = {0.0f, 0.0f};
    fill->anchorMax = {1.0f, 1.0f};
    if (reversed()) {
      setAxis(fill->anchorMin, 1.0f - n);
    } else {
      setAxis(fill->anchorMax, n);
    }
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = reversed() ? 1.0f - n : n;
    setAxis(handle->anchorMin, at);
    setAxis(handle->anchorMax, at);
  }
}

void Slider::updateFromPointer(const PointerEventData& eventData) {
  // The area the handle or fill moves in; the slider itself when it has neither.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->parentRect();
  if (!area) {
    if (RectTransform* f = fillRect.get()) area = f->parentRect();
  }
  if (!area) area = GetComponent<RectTransform>();
  Vector2 local;
  if (!area || !UISystem::ScreenToLocal(*area, eventData.position, local)) return;
  const Rect r = area->rect();
  const float length = axis() == 0 ? r.width : r.height;
  if (length <= 0.0f) return;
  // Measured from the rect's own edge, as r.x need not be zero: with r.x = -100, length 200 and
  // local.x = -50, n is 0.25, or 0.75 once reversed.
  float n = axis() == 0 ? (local.x - r.x) / length : (local.y - r.y) / length;
  n = std::clamp(n, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData* eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData && IsInteractable()) updateFromPointer(*eventData);
}

void Slider::OnDrag(PointerEventData* eventData) {
  if (eventData && IsInteractable()) updateFromPointer(*eventData);
}

void Slider::OnMove(AxisEventData* eventData) {
  if (!eventData || !IsInteractable()) {
    Selectable::OnMove(eventData);
    return;
  }
  using Dir = AxisEventData::MoveDirection;
  const bool horizontal = axis() == 0;
  float sign = 0.0f;
  if (horizontal && (eventData->moveDir == Dir::Left || eventData->moveDir == Dir::Right)) {
    sign = eventData->moveDir == Dir::Right ? 1.0f : -1.0f;
  } else if (!horizontal && (eventData->moveDir == Dir::Up || eventData->moveDir == Dir::Down)) {
    sign = eventData->moveDir == Dir::Up ? 1.0f : -1.0f;
  }
  // Along its own axis an automatically navigated slider moves its value; elsewhere it navigates.
  if (sign != 0.0f) {
    Selectable* neighbour = nullptr;
    // In Automatic mode neighbour stays null, so the value always moves; in other modes a
    // neighbour found on that side takes the move instead.
    if (navigation.mode != Navigation::Mode::Automatic) {
      neighbour = horizontal ? (sign > 0.0f ? FindSelectableOnRight() : FindSelectableOnLeft())
                             : (sign > 0.0f ? FindSelectableOnUp() : FindSelectableOnDown());
    }
    if (!neighbour) {
      // A reversed slider flips the sign so that the handle follows the key: right to left over
      // 0..1, Left gives -1, which becomes +0.1.
      SetValue(value_ + (reversed() ? -sign : sign) * stepSize());
      eventData->Use();
      return;
    }
  }
  Selectable::OnMove(eventData);
}

}  // namespace engine
