#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value between a minimum and a maximum, shown by a fill and a handle, set by pressing or
// dragging along it, or by moves along its direction (a tenth of the range, or 1 for whole numbers).
class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  void Fields(FieldIO& io) override;
  void OnEnable() override;

  float value() const { return value_; }
  void SetValue(float v) { set(v, true); }
  void SetValueWithoutNotify(float v) { set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float v);
  float stepSize() const { return wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f; }

  void OnPointerDown(PointerEventData* eventData) override;
  void OnDrag(PointerEventData* eventData) override;
  void OnMove(AxisEventData* eventData) override;

 private:
  void set(float v, bool notify);
  float clampValue(float v) const;
  void updateVisuals();
  void updateFromPointer(const PointerEventData& eventData);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float value_ = 0.0f;
};

}  // namespace engine
