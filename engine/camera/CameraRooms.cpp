/*
 * Keeps the view inside the current room's rectangle and blends size and position when the room
 * changes. Detect turns a midpoint into a call to EnterRoom or ExitAllRooms. StepSize advances the
 * transition clock and Clamp reads it, so StepSize has to run first in an update; Clamp then ends
 * the transition once the clock is full. Both record their results, and those become the starting
 * point of the next blend.
 */
#include "engine/camera/CameraRooms.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/tween/Easing.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraRooms);

namespace {
// A room no longer than the view centres it, which also keeps the lower clamp bound from passing
// the upper. Otherwise the view's centre stays half a view from each end: start 0, length 20 and
// view 8 allow 4 to 16.
float ClampAxis(float value, float start, float length, float view) {
  if (length <= view) return start + length * 0.5f;
  return std::clamp(value, start + view * 0.5f, start + length - view * 0.5f);
}
}  // namespace

void CameraRooms::Fields(FieldIO& io) {
  io.Field("rooms", rooms);
  io.Field("automaticRoomActivation", automaticRoomActivation);
}

void CameraRooms::OnReset() {
  transitioning_ = false;
  // The current room is kept, but until Clamp runs again a newly entered room is cut to, since
  // there is no position to blend from.
  hasLast_ = false;
}

int CameraRooms::ComputeRoomIndex(Vector2 point) const {
  // The current room wins where rooms overlap, so a point in the shared area does not switch
  // rooms.
  if (current_ >= 0 && current_ < static_cast<int>(rooms.size()) && rooms[static_cast<std::size_t>(current_)].dimensions.Contains(point)) {
    return current_;
  }
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    if (rooms[i].dimensions.Contains(point)) return static_cast<int>(i);
  }
  return -1;
}

const CameraRoom* CameraRooms::currentRoom() const {
  if (current_ < 0 || current_ >= static_cast<int>(rooms.size())) return nullptr;
  return &rooms[static_cast<std::size_t>(current_)];
}

void CameraRooms::EnterRoom(int index, bool useTransition) {
  if (index < 0 || index >= static_cast<int>(rooms.size())) {
    Log::Error("CameraRooms has no room " + std::to_string(index) + " (it has " + std::to_string(rooms.size()) + ")", this);
    return;
  }
  if (index == current_) {
    // Entering the current room again without a transition ends the running blend at once.
    if (!useTransition && transitioning_) {
      transitioning_ = false;
      OnFinishedTransition.Invoke(current_, previous_);
    }
    return;
  }
  previous_ = current_;
  current_ = index;
  const CameraRoom& room = rooms[static_cast<std::size_t>(index)];
  OnStartedTransition.Invoke(current_, previous_);
  if (useTransition && room.transitionDuration > 0.0f && hasLast_) {
    transitioning_ = true;
    elapsed_ = 0.0f;
    // Starting from the last output lets a room change during a blend carry on from where the view
    // is.
    fromPosition_ = lastPosition_;
    fromSize_ = lastSize_;
  } else {
    transitioning_ = false;
    OnFinishedTransition.Invoke(current_, previous_);
  }
}

void CameraRooms::ExitAllRooms() {
  if (current_ < 0) return;
  previous_ = current_;
  current_ = -1;
  transitioning_ = false;
  OnExitedAllRooms.Invoke();
}

void CameraRooms::Detect(Vector2 targetsMidPoint) {
  if (!automaticRoomActivation) return;
  const int index = ComputeRoomIndex(targetsMidPoint);
  if (index == current_) return;
  if (index >= 0) {
    EnterRoom(index, true);
  } else {
    ExitAllRooms();
  }
}

float CameraRooms::roomSize(const CameraRoom& room, float size, float aspect) const {
  if (room.scaleCameraToFitRoom) {
    const float byHeight = room.dimensions.height * 0.5f;
    const float byWidth = aspect > 0.0f ? room.dimensions.width / (2.0f * aspect) : byHeight;
    // The smaller half height fits the room on both axes: 20 by 10 at aspect 4 gives min(5, 2.5) =
    // 2.5.
    return std::min(byHeight, byWidth);
  }
  if (room.zoom && room.zoomScale > 0.0f) return size / room.zoomScale;
  return size;
}

float CameraRooms::StepSize(float deltaTime, float size, float aspect) {
  const CameraRoom* room = currentRoom();
  float out = room ? roomSize(*room, size, aspect) : size;
  if (room && transitioning_) {
    elapsed_ += deltaTime;
    const float f = std::min(1.0f, elapsed_ / room->transitionDuration);
    const float e = Easing::Evaluate(room->transitionEaseType, f);
    out = fromSize_ + (out - fromSize_) * e;
  }
  lastSize_ = out;
  return out;
}

Vector2 CameraRooms::Clamp(Vector2 position, Vector2 viewSize) {
  const CameraRoom* room = currentRoom();
  Vector2 out = position;
  if (room) {
    const Rect& r = room->dimensions;
    out = {ClampAxis(position.x, r.x, r.width, viewSize.x), ClampAxis(position.y, r.y, r.height, viewSize.y)};
    if (transitioning_) {
      const float f = std::min(1.0f, elapsed_ / room->transitionDuration);
      const float e = Easing::Evaluate(room->transitionEaseType, f);
      out = fromPosition_ + (out - fromPosition_) * e;
      if (f >= 1.0f) {
        transitioning_ = false;
        OnFinishedTransition.Invoke(current_, previous_);
      }
    }
  }
  lastPosition_ = out;
  hasLast_ = true;
  return out;
}

}  // namespace engine
