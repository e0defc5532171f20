#pragma once

#include "engine/core/FieldIO.h"
#include "engine/core/SceneEvent.h"
#include "engine/math/Vector2.h"
#include "foundation/Util/EasingFunction.h"

// One stop of a mover's route, relative to where the mover started.
struct Waypoint {
  engine::Vector2 position{};
  float rotation = 0.0f;  // degrees about z
  float speed = 4.0f;     // of the segment leaving this stop: seconds, or units per second
  float waitTime = 0.25f;
  EasingFunction::Ease ease = EasingFunction::Ease::Linear;
  engine::SceneEvent OnReachedWaypoint;

  Waypoint() = default;
  Waypoint(engine::Vector2 at, float degrees, float pace, float wait, EasingFunction::Ease curve)
      : position(at), rotation(degrees), speed(pace), waitTime(wait), ease(curve) {}

  void Fields(engine::FieldIO& io) {
    io.Field("position", position);
    io.Field("rotation", rotation);
    io.Field("speed", speed);
    io.Field("waitTime", waitTime);
    io.Field("ease", ease);
    io.Field("OnReachedWaypoint", OnReachedWaypoint);
  }
};
