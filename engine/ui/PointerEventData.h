#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/BaseEventData.h"

namespace engine {

// One pointer (the mouse, or a finger) in screen pixels, y down.
class PointerEventData : public BaseEventData {
 public:
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
  Ref<GameObject> pointerEnter;    // the object hit under the pointer
  Ref<GameObject> pointerPress;    // the object that took the press (down handler or click handler)
  Ref<GameObject> pointerClick;    // the click handler found at the press
  Ref<GameObject> pointerDrag;     // the drag handler found at the press
};

}  // namespace engine
