#pragma once

#include "engine/core/FieldIO.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// One checkpoint's entry of the auto-scrolling camera: the waypoint the camera restarts from,
// the music section the restart sets, and the restart line made for it when the level starts.
struct SyncedWaypoint {
  int waypointIndex = 0;
  int musicLoopIndex = 0;
  engine::Ref<engine::GameObject> triggerTransform;  // none for the start

  void Fields(engine::FieldIO& io) {
    io.Field("waypointIndex", waypointIndex);
    io.Field("musicLoopIndex", musicLoopIndex);
  }
};
