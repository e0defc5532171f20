/*
 * Moves a platform from three pieces of shared state: the waypoint it last left, the fraction
 * covered towards the next, and the time before which it must stand still. Awake fixes the
 * starting position that waypoints are offset from, places the platform on waypoint 0 and connects
 * the room events. Each simulation step advances the fraction, poses the platform from it and, at
 * 1, runs the arrival code that sets the next index, direction and wait. Touches, room events and
 * named operations change the same state between steps.
 */
#include "level/Props/Platforms/MovingObject.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "foundation/Util/Constants.h"
#include "level/Triggers/RoomActivator.h"

ENGINE_REGISTER_COMPONENT_DERIVED(MovingObject, KinematicPlatform);

namespace {
float distance(engine::Vector2 a, engine::Vector2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

void MovingObject::Fields(engine::FieldIO& io) {
  KinematicPlatform::Fields(io);
  io.Field("waypoints", waypoints);
  io.Field("activationType", activationType);
  io.Field("loopType", loopType);
  io.Field("moveBasis", moveBasis);
  io.Field("delayBeforeActivate", delayBeforeActivate);
  io.Field("trackLineTemplate", trackLineTemplate);
  io.Field("moveSound", moveSound);
}

void MovingObject::RegisterOperations(engine::OperationTable<MovingObject>& ops) {
  ops.Add<bool>("ActivateMovingObject", &MovingObject::ActivateMovingObject);
  ops.Add<bool>("SetActive", &MovingObject::SetActive);
  ops.Add("ToggleDirection", &MovingObject::ToggleDirection);
  ops.Add<bool>("SetDirection", &MovingObject::SetDirection);
  ops.Add<float>("SetWaitTime", &MovingObject::SetWaitTime);
  ops.Add("OnRoomEntered", &MovingObject::OnRoomEntered);
  ops.Add("OnRoomExited", &MovingObject::OnRoomExited);
}

void MovingObject::Awake() {
  KinematicPlatform::Awake();
  layerMaskToReset = Constants::MASK_MOVINGOBJECT_RESET;
  if (auto* found = GetComponent<engine::Collider2D>()) collider_ = found;
  engine::GameObject& self = gameObject();
  const int layer = self.layer();
  if (layer != Constants::ONE_WAY_PLATFORMS_LAYER && layer != Constants::WHIPPABLE_LAYER &&
      layer != Constants::TRIGGER_LAYER) {
    self.SetLayer(Constants::DYNAMIC_OBSTACLE_LAYER);
  }
  const engine::Vector3 at = transform().position();
  startingPosition = {at.x, at.y, 0.0f};
  // With fewer than two waypoints setUp_ stays false, and SetActive, SetDirection and
  // CalculatePlatformMovement then return without indexing the route.
  if (waypoints.size() < 2) {
    if (enabled()) SetEnabled(false);
    return;
  }
  setUp_ = true;
  // Runs while isActivated is still false, so the platform is placed without raising waypoint 0's
  // event or OnActivatedChanged.
  reset();
  isActivated = activationType == ActivationType::OnStart;
  if (trackLineTemplate.valid()) createTrack();
  if (auto* rooms = GetComponent<RoomActivator>()) {
    // The handlers hold a Ref instead of this, so a room event raised after the mover is gone does
    // nothing.
    engine::Ref<MovingObject> me(this);
    rooms->RoomEntered.Subscribe([me] {
      if (MovingObject* m = me.get()) m->OnRoomEntered();
    });
    rooms->RoomExited.Subscribe([me] {
      if (MovingObject* m = me.get()) m->OnRoomExited();
    });
  } else {
    // Nothing would start it; OnStart movers are already running.
    engine::Log::Error("MovingObject has no RoomActivator on its object", this);
  }
  if (!moveSound.empty()) {
    moveSoundInstance_ = engine::Audio::CreateInstance(moveSound);
    if (moveSoundInstance_.IsValid()) moveSoundInstance_.AttachTo(self);
  }
}

void MovingObject::OnEnable() { KinematicPlatform::OnEnable(); }
void MovingObject::OnDisable() { KinematicPlatform::OnDisable(); }

void MovingObject::Start() { startStep(); }

void MovingObject::OnDestroy() {
  if (!moveSoundInstance_.IsValid()) return;
  moveSoundInstance_.Stop(engine::StopMode::AllowFadeOut);
  moveSoundInstance_.Release();
}

// Switches off first, so goToFirstWaypoint moves the platform without raising waypoint 0's event.
// A disabled mover keeps its place.
void MovingObject::reset() {
  SetActive(false);
  activeTimer = 0.0f;
  if (isActiveAndEnabled()) goToFirstWaypoint();
}

// OnActivatedChanged is raised on a real change, before isActivated is written, so a listener
// reading the field sees the old value. Waypoint 0's event has no such test: switching on a
// running mover still at index 0 raises it again.
void MovingObject::SetActive(bool active) {
  if (!setUp_) return;
  if (active != isActivated) OnActivatedChanged.Invoke(active);
  isActivated = active;
  setSoundPlaying(active);
  if (currentIndex == 0 && active && isActiveAndEnabled()) waypoints[0].OnReachedWaypoint.Invoke();
  interpolate = active;
}

void MovingObject::goToFirstWaypoint() {
  TeleportToWaypoint(0, 0.0f, false);
  if (isActivated) waypoints[0].OnReachedWaypoint.Invoke();
}

// Puts the mover on the segment leaving index and starts that waypoint's full wait from now.
// Direction is set before the target is looked up, because getNextWaypointIndex reads it: on a
// ping-pong route of 4, index 3 gives backward and target 2. An index outside the route changes
// nothing.
engine::Vector3 MovingObject::TeleportToWaypoint(int index, float percentBetween, bool interpolateMove) {
  const int count = static_cast<int>(waypoints.size());
  if (index < 0 || index >= count) {
    engine::Log::Error("MovingObject: waypoint " + std::to_string(index) + " is outside its route of " +
                           std::to_string(count),
                       this);
    return startingPosition;
  }
  currentIndex = index;
  isGoingForward = !(loopType == LoopingType::PingPong && index == count - 1);
  const int target = getNextWaypointIndex(index);
  percentBetweenWaypoints = percentBetween;
  useEase(index);
  nextMoveTime = engine::Time::time() + waypoints[index].waitTime;
  return setPositionRotation(target, interpolateMove);
}

// Replaces whatever wait is left, so it can also shorten it; a call between waypoints pauses the
// platform there.
void MovingObject::SetWaitTime(float seconds) { nextMoveTime = engine::Time::time() + seconds; }

int MovingObject::getNextWaypointIndex(int from) {
  const int count = static_cast<int>(waypoints.size());
  if (count == 0) return 0;
  switch (loopType) {
    case LoopingType::Restart:
    case LoopingType::StopAtEnd:
      return (from + 1) % count;
    case LoopingType::PingPong:
      if (isGoingForward) return std::min(from + 1, count - 1);
      return from - 1 < 0 ? count - 1 : from - 1;
  }
  engine::Log::Error("Unspecified loop behavior for MovingObject", this);
  return 0;
}

void MovingObject::UpdateKinematicActor(float dt) {
  KinematicPlatform::UpdateKinematicActor(dt);
  if (!isActiveAndEnabled() || !isActivated) return;
  // Counts simulated time spent switched on. SetActive(false) keeps the count; reset() clears it.
  activeTimer += dt;
  if (activeTimer >= delayBeforeActivate) CalculatePlatformMovement(dt);
}

// Also silences the move sound when the answer is yes. On a ping-pong route, speed 0 holds the
// platform at that waypoint even with moveBasis Time, where it would otherwise finish the segment
// in one step.
bool MovingObject::isStopped() {
  const bool stopped = !isActivated || engine::Time::time() < nextMoveTime ||
                       (loopType == LoopingType::PingPong && waypoints[currentIndex].speed == 0.0f);
  if (stopped) setSoundPlaying(false);
  return stopped;
}

void MovingObject::CalculatePlatformMovement(float dt) {
  if (!setUp_ || isStopped()) return;
  // Set on arrival at the last waypoint of a Restart route, but acted on after the wait there,
  // since isStopped() returns above until then. A closed route can jump to waypoint 0 directly
  // because both ends share a position; an open one goes through the coroutine.
  if (willReset) {
    if (isLoopingWaypointPositions()) {
      goToFirstWaypoint();
    } else {
      StartCoroutine(doEndOfFrameReset());
    }
    willReset = false;
  }
  // Asked again because goToFirstWaypoint may have started waypoint 0's own wait.
  if (isStopped()) return;
  setSoundPlaying(true);
  const int target = getNextWaypointIndex(currentIndex);
  percentBetweenWaypoints = getPercentBetweenWaypoints(percentBetweenWaypoints, target, dt);
  setPositionRotation(target, true);
  if (percentBetweenWaypoints >= 1.0f) onReachedWaypoint();
}

// The departing waypoint's speed sets the step. With Time, speed 2 and dt 0.02 add 0.01; with
// Speed, 3 units per second over 6 units also add 0.01. Waypoints sharing a position are timed
// under either basis, as their distance of zero cannot be divided by. Overshoot past 1 is dropped.
float MovingObject::getPercentBetweenWaypoints(float percent, int target, float dt) const {
  const Waypoint& from = waypoints[currentIndex];
  const Waypoint& to = waypoints[target];
  const bool timed = moveBasis == MoveBasis::Time || (from.position.x == to.position.x && from.position.y == to.position.y);
  float step = 0.0f;
  if (dt > 0.0f) {
    if (timed) {
      // A segment of no time completes in one step.
      step = from.speed > 0.0f ? dt / from.speed : 1.0f;
    } else {
      step = from.speed * dt / distance(from.position, to.position);
    }
  }
  return std::clamp(percent + step, 0.0f, 1.0f);
}

// With a start x of 10 and offsets 0 and 4, an eased half gives 12. Rotation is blended as plain
// numbers, so 350 to 10 turns back through 340 degrees.
engine::Vector3 MovingObject::setPositionRotation(int target, bool interpolateMove) {
  const Waypoint& a = waypoints[currentIndex];
  const Waypoint& b = waypoints[target];
  const float e = currentEase ? currentEase(0.0f, 1.0f, percentBetweenWaypoints) : percentBetweenWaypoints;
  const engine::Vector2 position{startingPosition.x + a.position.x + (b.position.x - a.position.x) * e,
                                 startingPosition.y + a.position.y + (b.position.y - a.position.y) * e};
  const float rotation = a.rotation + e * (b.rotation - a.rotation);
  if (interpolateMove) {
    MovePosition(position);
    MoveRotation(rotation);
  } else {
    // A teleport: placed at once, nothing carried.
    SetPoseDirect(position, rotation);
    transform().SetPosition({position.x, position.y, startingPosition.z});
    transform().SetRotation(rotation);
  }
  return {position.x, position.y, startingPosition.z};
}

// On a ping-pong route of 3 the index runs 0, 1, 2, 1, 0. The event and wait at the end also apply
// when reset() has just switched the mover off.
void MovingObject::onReachedWaypoint() {
  percentBetweenWaypoints = 0.0f;
  const int last = static_cast<int>(waypoints.size()) - 1;
  if (loopType == LoopingType::PingPong) {
    currentIndex += isGoingForward ? 1 : -1;
    currentIndex = std::clamp(currentIndex, 0, last);
    // Back home with nobody touching it, the platform switches off; the teleport inside reset()
    // also sets the direction forward again.
    if (!isGoingForward && activationType == ActivationType::ConstantContact && currentIndex == 0 && !isTouching) {
      reset();
    } else if (currentIndex == last) {
      isGoingForward = false;
    } else if (currentIndex == 0) {
      isGoingForward = true;
    }
  } else {
    currentIndex = (currentIndex + 1) % (last + 1);
    if (currentIndex == last) {
      if (loopType == LoopingType::StopAtEnd) {
        // Disabled before reset(), because an enabled mover would be teleported back to waypoint
        // 0.
        SetEnabled(false);
        reset();
      } else {
        willReset = true;
      }
    }
  }
  Waypoint& reached = waypoints[currentIndex];
  reached.OnReachedWaypoint.Invoke();
  nextMoveTime = engine::Time::time() + reached.waitTime;
  useEase(currentIndex);
}

// Keeps the collider and the children on the masked layers off across the jump between the ends of
// an open route. It calls goToFirstWaypoint directly, since reset() would skip the teleport on a
// disabled mover and deactivate it.
engine::Routine MovingObject::doEndOfFrameReset() {
  setEnableOnReset(false);
  co_await engine::NextFrame{};
  goToFirstWaypoint();
  setEnableOnReset(true);
}

void MovingObject::setEnableOnReset(bool on) {
  SetEnabled(on);
  if (engine::Collider2D* c = collider_.get()) c->SetEnabled(on);
  for (engine::Transform* child : transform().children()) {
    engine::GameObject& object = child->gameObject();
    if ((layerMaskToReset & (1 << object.layer())) != 0) object.SetActive(on);
  }
}

void MovingObject::setSoundPlaying(bool play) {
  if (!moveSoundInstance_.IsValid()) return;
  if (!isActiveAndEnabled() || !play) {
    moveSoundInstance_.Stop(engine::StopMode::AllowFadeOut);
    return;
  }
  // Every moving step comes through here, so a sound already playing is left to run on.
  if (moveSoundInstance_.GetPlaybackState() != engine::PlaybackState::Playing) {
    moveSoundInstance_.AttachTo(gameObject());
    moveSoundInstance_.Start();
  }
}

void MovingObject::OnTouchStart() {
  if (activationType != ActivationType::OnContact && activationType != ActivationType::ConstantContact) return;
  isTouching = true;
  SetActive(true);
  if (activationType == ActivationType::ConstantContact && loopType == LoopingType::PingPong && !isGoingForward) {
    SetDirection(true);
  }
}

void MovingObject::OnTouchEnd() {
  isTouching = false;
  if (activationType != ActivationType::ConstantContact) return;
  // StopAtEnd pauses in place and resumes at the next touch, PingPong travels back to waypoint 0
  // before switching off, and Restart returns there at once.
  switch (loopType) {
    case LoopingType::StopAtEnd:
      SetActive(false);
      break;
    case LoopingType::PingPong:
      if (isGoingForward) SetDirection(false);
      break;
    case LoopingType::Restart:
      reset();
      break;
  }
}

// Turns round by swapping the ends of the current segment: forward from 1 at 0.25 becomes backward
// from 2 at 0.75, the same spot under a linear ease.
void MovingObject::SetDirection(bool goingForward) {
  if (goingForward == isGoingForward || !setUp_) return;
  // Only a swinging route can be travelled backwards; the others would jump to another segment.
  if (loopType != LoopingType::PingPong) {
    engine::Log::Warning("MovingObject: only a ping-pong route can change direction", this);
    return;
  }
  // Looked up before the direction flips, so it yields the far end of the segment being travelled.
  currentIndex = getNextWaypointIndex(currentIndex);
  isGoingForward = goingForward;
  percentBetweenWaypoints = 1.0f - percentBetweenWaypoints;
}

void MovingObject::ToggleDirection() { SetDirection(!isGoingForward); }

void MovingObject::OnRoomEntered() {
  if (activationType == ActivationType::OnStart) SetActive(true);
}

void MovingObject::OnRoomExited() { reset(); }

bool MovingObject::isLoopingWaypointPositions() const {
  if (waypoints.empty()) return false;
  const engine::Vector2 first = waypoints.front().position;
  const engine::Vector2 last = waypoints.back().position;
  return first.x == last.x && first.y == last.y;
}

void MovingObject::useEase(int index) {
  currentEase = EasingFunction::GetEasingFunction(waypoints[index].ease);
  if (!currentEase) currentEase = &EasingFunction::Linear;
}

void MovingObject::createTrack() {
  engine::GameObject* line = engine::World::Instantiate(trackLineTemplate, transform().position(), 0.0f, &gameObject());
  engine::LineRenderer* renderer = line ? line->GetComponentInChildren<engine::LineRenderer>(true) : nullptr;
  if (!renderer) {
    engine::Log::Error("MovingObject: the track line template has no LineRenderer", this);
    return;
  }
  trackLine = renderer;
  // A closed route's last point repeats its first, so it is left out and the renderer's loop draws
  // the closing side: 5 waypoints give 4 points. World space keeps the track still while its
  // parent moves.
  const bool closed = isLoopingWaypointPositions();
  const int count = static_cast<int>(waypoints.size()) - (closed ? 1 : 0);
  renderer->loop = closed;
  renderer->useWorldSpace = true;
  renderer->SetPositionCount(count);
  for (int i = 0; i < count; ++i) {
    const engine::Vector2 p = waypoints[static_cast<std::size_t>(i)].position;
    renderer->SetPosition(i, {startingPosition.x + p.x, startingPosition.y + p.y, startingPosition.z});
  }
}
