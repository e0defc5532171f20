/*
 * Turns the movement of a midpoint between calls into an eased lead offset. Step derives a
 * velocity, latches a direction for each axis and moves the stored lead towards a goal sized by
 * the view; OnReset clears this state, so the next Step measures from rest.
 */
#include "engine/camera/ForwardFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ForwardFocus);

void ForwardFocus::Fields(FieldIO& io) {
  io.Field("horizontalFocus", horizontalFocus);
  io.Field("verticalFocus", verticalFocus);
  io.Field("transitionSmoothness", transitionSmoothness);
  io.Field("velocityThreshold", velocityThreshold);
  io.Field("maintainInfluenceOnStop", maintainInfluenceOnStop);
}

void ForwardFocus::OnReset() {
  focus_ = {};
  direction_ = {};
  hasLast_ = false;
}

Vector2 ForwardFocus::Step(float deltaTime, Vector2 midPoint, Vector2 viewSize) {
  if (deltaTime <= 0.0f) return focus_;
  // The first step after a reset sees zero velocity instead of a jump from a stale midpoint.
  if (!hasLast_) {
    lastMidPoint_ = midPoint;
    hasLast_ = true;
  }
  const Vector2 velocity = (midPoint - lastMidPoint_) / deltaTime;
  lastMidPoint_ = midPoint;
  auto axis = [&](float v, float& dir) {
    if (std::fabs(v) > velocityThreshold) dir = v > 0.0f ? 1.0f : -1.0f;
    else if (!maintainInfluenceOnStop) dir = 0.0f;
  };
  axis(velocity.x, direction_.x);
  axis(velocity.y, direction_.y);
  const Vector2 goal{direction_.x * horizontalFocus * viewSize.x * 0.5f, direction_.y * verticalFocus * viewSize.y * 0.5f};
  // With 0.02 s steps and smoothness 0.5, each step closes 4% of the remaining gap; the cap at 1
  // prevents overshoot.
  const float f = transitionSmoothness > 0.0f ? std::min(1.0f, deltaTime / transitionSmoothness) : 1.0f;
  focus_ += (goal - focus_) * f;
  return focus_;
}

}  // namespace engine
