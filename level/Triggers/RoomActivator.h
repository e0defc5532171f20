#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class CameraRooms;
}

// Tells the movers, spawners and lasers on its object that their room has begun or ended. With
// no assigned room that is once, when the scene starts. With one (an index into the camera's
// rooms), the room begins when the camera starts to move into it and ends once the camera has
// moved on into another room, or out of every room.
class RoomActivator : public engine::Component {
 public:
  engine::Ref<engine::CameraRooms> cameraRooms;
  int assignedRoom = -1;
  int currentRoom = -1;
  engine::Event<> RoomEntered;
  engine::Event<> RoomExited;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void OnDestroy() override;

  virtual void InitRoomActivator();
  // The camera rooms' transition started (entered, exited) and finished (entered, exited).
  virtual void OnRoomEntered(int enteredRoomID, int exitedRoomID);
  virtual void OnRoomEnteredEnd(int enteredRoomID, int exitedRoomID);

 private:
  void onExitedAllRooms();
  void unsubscribe();

  engine::Event<int, int>::Id startedListener_ = 0;
  engine::Event<int, int>::Id finishedListener_ = 0;
  engine::Event<>::Id exitedAllListener_ = 0;
};
