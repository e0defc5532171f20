#pragma once

#include <cstdint>

// What a mover does at the end of its route.
enum class LoopingType : std::int32_t {
  Restart = 0,    // from waypoint 0 again
  PingPong = 1,   // back along the route, and forward again
  StopAtEnd = 2,  // stays at the last waypoint, switched off
};
