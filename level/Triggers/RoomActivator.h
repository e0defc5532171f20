#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class CameraRooms;
}

// Tells the movers, spawners and lasers on its object that their room has begun: with no
// assigned room, once, when the scene starts.
class RoomActivator : public engine::Component {
 public:
  engine::Ref<engine::CameraRooms> cameraRooms;
  int assignedRoom = -1;
  int currentRoom = -1;
  engine::Event<> RoomEntered;
  engine::Event<> RoomExited;

  void Fields(engine::FieldIO& io) override;
  void Start() override;

  virtual void InitRoomActivator();
};
