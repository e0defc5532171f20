#pragma once

#include <cstdint>

// How a waypoint's speed is read.
enum class MoveBasis : std::int32_t {
  Time = 0,   // seconds the outgoing segment takes
  Speed = 1,  // world units per second
};
