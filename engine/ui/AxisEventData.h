#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/BaseEventData.h"

namespace engine {

// A navigation move from the UI axes.
class AxisEventData : public BaseEventData {
 public:
  enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };
  MoveDirection moveDir = MoveDirection::None;
  Vector2 moveVector;
};

}  // namespace engine
