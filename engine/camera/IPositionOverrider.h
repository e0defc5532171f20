#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Something that may change the rig's final position each update. Overriders run in ascending
// POOrder, each given the position the previous one returned.
class IPositionOverrider {
 public:
  virtual ~IPositionOverrider() = default;
  virtual Vector2 OverridePosition(float deltaTime, Vector2 originalPosition) = 0;
  virtual int POOrder() const = 0;
};

}  // namespace engine
