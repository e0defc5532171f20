#include "level/Triggers/RoomActivator.h"

#include "engine/camera/CameraRooms.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(RoomActivator);

void RoomActivator::Fields(engine::FieldIO& io) { io.Field("assignedRoom", assignedRoom); }

void RoomActivator::Start() {
  cameraRooms = engine::World::FindObjectOfType<engine::CameraRooms>();
  InitRoomActivator();
}

void RoomActivator::InitRoomActivator() {
  // No level binds an activator to a camera room; one that names a room still starts with its scene.
  if (assignedRoom >= 0) {
    engine::Log::Warning("RoomActivator: rooms are not bound to camera rooms; room " + std::to_string(assignedRoom) +
                             " starts with the scene",
                         this);
  }
  RoomEntered.Invoke();
}
