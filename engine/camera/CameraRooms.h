#pragma once

#include <vector>

#include "engine/camera/CameraRigExtension.h"
#include "engine/camera/CameraRoom.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace engine {

// Rooms: while the rig is in a room the view is kept inside it. With automatic activation the
// room holding the targets' midpoint is entered (with its transition) when it changes; leaving
// every room frees the camera.
class CameraRooms : public CameraRigExtension {
 public:
  std::vector<CameraRoom> rooms;
  bool automaticRoomActivation = true;

  // (entered room, previous room); -1 is no room.
  Event<int, int> OnStartedTransition;
  Event<int, int> OnFinishedTransition;
  Event<> OnExitedAllRooms;

  void Fields(FieldIO& io) override;
  void OnReset() override;

  // The room holding the point (the current one first), or -1.
  int ComputeRoomIndex(Vector2 point) const;
  // Logs an error and does nothing for an index outside the list.
  void EnterRoom(int index, bool useTransition = true);
  void ExitAllRooms();
  int currentRoomIndex() const { return current_; }
  const CameraRoom* currentRoom() const;
  bool isTransitioning() const { return transitioning_; }

  // Rig steps: the size for the current room, then the clamp of the followed position.
  float StepSize(float deltaTime, float size, float aspect);
  Vector2 Clamp(Vector2 position, Vector2 viewSize);
  void Detect(Vector2 targetsMidPoint);

 private:
  float roomSize(const CameraRoom& room, float size, float aspect) const;

  int current_ = -1;
  int previous_ = -1;
  bool transitioning_ = false;
  float elapsed_ = 0.0f;
  Vector2 fromPosition_{};
  float fromSize_ = 0.0f;
  Vector2 lastPosition_{};
  float lastSize_ = 0.0f;
  bool hasLast_ = false;
};

}  // namespace engine
