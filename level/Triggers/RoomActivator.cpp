/*
 * Turns the camera rooms' transitions into RoomEntered and RoomExited for one assigned room. Start
 * finds the rooms, and InitRoomActivator either raises the entry at once or subscribes three
 * listeners and reports the present state. From then on currentRoom decides whether a notice
 * changes anything. The listeners are removed on destruction through the same cameraRooms
 * reference they were added to.
 */
#include "level/Triggers/RoomActivator.h"

#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRooms.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(RoomActivator);

void RoomActivator::Fields(engine::FieldIO& io) { io.Field("assignedRoom", assignedRoom); }

void RoomActivator::Start() {
  engine::CameraRooms* rooms = nullptr;
  if (engine::CameraRig* rig = engine::CameraRig::Find()) rooms = rig->gameObject().GetComponent<engine::CameraRooms>();
  // Covers a scene without a rig as well as a rig that does not carry the rooms itself.
  if (!rooms) rooms = engine::World::FindObjectOfType<engine::CameraRooms>();
  cameraRooms = engine::Ref<engine::CameraRooms>(rooms);
  InitRoomActivator();
}

void RoomActivator::OnDestroy() { unsubscribe(); }

void RoomActivator::InitRoomActivator() {
  // Nothing is subscribed on this path, so no transition brings a RoomExited later.
  if (assignedRoom < 0) {
    RoomEntered.Invoke();
    return;
  }
  engine::CameraRooms* rooms = cameraRooms.get();
  if (!rooms) {
    // Nothing would ever tell it of its room: it starts with the scene instead.
    engine::Log::Error("RoomActivator is bound to room " + std::to_string(assignedRoom) +
                           " but the camera has no rooms; it starts with the scene",
                       this);
    RoomEntered.Invoke();
    return;
  }
  // With 3 rooms the valid indexes are 0 to 2. A larger one is only logged: the activator still
  // goes on to subscribe.
  if (assignedRoom >= static_cast<int>(rooms->rooms.size())) {
    engine::Log::Error("RoomActivator is bound to room " + std::to_string(assignedRoom) + " but the camera has " +
                           std::to_string(rooms->rooms.size()) + " rooms; it never starts",
                       this);
  }
  // The listeners resolve this reference on each call instead of capturing the raw pointer, and do
  // nothing once it comes back empty.
  engine::Ref<RoomActivator> self(this);
  startedListener_ = rooms->OnStartedTransition.Subscribe([self](int entered, int exited) {
    if (RoomActivator* r = self.get()) r->OnRoomEntered(entered, exited);
  });
  finishedListener_ = rooms->OnFinishedTransition.Subscribe([self](int entered, int exited) {
    if (RoomActivator* r = self.get()) r->OnRoomEnteredEnd(entered, exited);
  });
  exitedAllListener_ = rooms->OnExitedAllRooms.Subscribe([self] {
    if (RoomActivator* r = self.get()) r->onExitedAllRooms();
  });
  // The camera may already be in a room with no transition to come, so the present state is
  // reported here.
  currentRoom = rooms->currentRoomIndex();
  if (currentRoom == assignedRoom) {
    RoomEntered.Invoke();
  } else {
    RoomExited.Invoke();
  }
}

void RoomActivator::OnRoomEntered(int enteredRoomID, int /*exitedRoomID*/) {
  // The second test drops a repeated entry: if the camera was already found in room 2, a
  // transition starting into room 2 raises nothing.
  if (enteredRoomID != assignedRoom || enteredRoomID == currentRoom) return;
  currentRoom = enteredRoomID;
  RoomEntered.Invoke();
}

void RoomActivator::OnRoomEnteredEnd(int enteredRoomID, int exitedRoomID) {
  if (exitedRoomID != assignedRoom) return;
  // Moves between two other rooms do not update this. After leaving room 2 for 3 it stays 3 even
  // when the camera goes on to 4, which is enough because it is only compared with the assigned
  // room.
  currentRoom = enteredRoomID;
  RoomExited.Invoke();
}

// The camera left every room: the assigned one has ended too (no transition says so).
void RoomActivator::onExitedAllRooms() {
  // If a finished transition has already reported the exit, currentRoom differs and no second one
  // is raised.
  if (currentRoom != assignedRoom) return;
  currentRoom = -1;
  RoomExited.Invoke();
}

void RoomActivator::unsubscribe() {
  engine::CameraRooms* rooms = cameraRooms.get();
  if (!rooms) return;
  // Zero marks a listener that was never added.
  if (startedListener_) rooms->OnStartedTransition.Unsubscribe(startedListener_);
  if (finishedListener_) rooms->OnFinishedTransition.Unsubscribe(finishedListener_);
  if (exitedAllListener_) rooms->OnExitedAllRooms.Unsubscribe(exitedAllListener_);
  startedListener_ = finishedListener_ = exitedAllListener_ = 0;
}
