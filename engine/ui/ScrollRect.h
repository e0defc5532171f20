#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A content rectangle moved inside a viewport by dragging, with inertia, and either no limit,
// a rubber band that springs back (elastic) or a hard stop (clamped) at the content's edges.
// The normalised position is 0..1 along each axis; vertically 1 is the top. Runs on real time.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Event<Vector2> onValueChanged;

  void Fields(FieldIO& io) override;
  void OnDisable() override;
  void LateUpdate() override;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value) { setNormalized(0, value); }
  void SetVerticalNormalizedPosition(float value) { setNormalized(1, value); }
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData* eventData) override;
  void OnDrag(PointerEventData* eventData) override;
  void OnEndDrag(PointerEventData* eventData) override;

  // The viewport's rectangle, and the content's bounds in the viewport's space.
  Rect viewBounds() const;
  Rect contentBounds() const;

 private:
  RectTransform* viewRect() const;
  void refreshContent() const;
  void setNormalized(int axis, float value);
  void setContentPosition(Vector2 position);
  Vector2 calculateOffset(Vector2 delta) const;
  // The content's bounds, grown to the view's size where smaller (so a short list rests at its pivot).
  Rect paddedContentBounds() const;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 previousPosition_;
};

}  // namespace engine
