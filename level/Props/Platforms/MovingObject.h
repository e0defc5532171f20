#pragma once

#include <string>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "engine/character/KinematicPlatform.h"
#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "foundation/Util/EasingFunction.h"
#include "hero/IDetectGround.h"
#include "level/Props/Platforms/ActivationType.h"
#include "level/Props/Platforms/LoopingType.h"
#include "level/Props/Platforms/MoveBasis.h"
#include "level/Props/Platforms/Waypoint.h"

namespace engine {
class Collider2D;
class LineRenderer;
}  // namespace engine

// A platform, door or block that travels an authored route of waypoints: it waits at each,
// eases and turns between them, raises each waypoint's event on arrival, and loops, swings back
// or stops at the end. The character simulation steps it and carries what stands on it.
class MovingObject : public engine::KinematicPlatform, public IDetectGround {
 public:
  std::vector<Waypoint> waypoints;
  ActivationType activationType = ActivationType::OnStart;
  LoopingType loopType = LoopingType::Restart;
  MoveBasis moveBasis = MoveBasis::Time;
  float delayBeforeActivate = 0.0f;
  engine::Template trackLineTemplate;
  std::string moveSound;

  engine::Event<bool> OnActivatedChanged;
  bool isActivated = false;
  int currentIndex = 0;
  float percentBetweenWaypoints = 0.0f;
  float nextMoveTime = 0.0f;
  bool isGoingForward = true;
  engine::Vector3 startingPosition{};
  float activeTimer = 0.0f;
  bool willReset = false;
  bool isTouching = false;
  engine::Ref<engine::LineRenderer> trackLine;
  EasingFunction::Function currentEase = &EasingFunction::Linear;
  int layerMaskToReset = 0;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<MovingObject>& ops);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  void UpdateKinematicActor(float dt) override;

  void ActivateMovingObject(bool active) { SetActive(active); }
  void SetActive(bool active);
  void ToggleDirection();
  void SetDirection(bool goingForward);
  engine::Vector3 TeleportToWaypoint(int index, float percentBetween, bool interpolate);
  void SetWaitTime(float seconds);
  void CalculatePlatformMovement(float dt);

  void OnTouchStart() override;
  void OnTouchEnd() override;

  void OnRoomEntered();
  void OnRoomExited();

  // The index of the waypoint after this one, by the loop type and direction.
  int getNextWaypointIndex(int from);
  float getPercentBetweenWaypoints(float percent, int target, float dt) const;
  bool isLoopingWaypointPositions() const;

 protected:
  // A hook for derived movers, run when the scene starts.
  virtual void startStep() {}

 private:
  void reset();
  void goToFirstWaypoint();
  bool isStopped();
  engine::Vector3 setPositionRotation(int target, bool interpolate);
  void onReachedWaypoint();
  engine::Routine doEndOfFrameReset();
  void setEnableOnReset(bool on);
  void setSoundPlaying(bool play);
  void createTrack();
  void useEase(int index);

  engine::Ref<engine::Collider2D> collider_;
  engine::EventInstance moveSoundInstance_;
  bool setUp_ = false;  // the route is long enough to move
};
