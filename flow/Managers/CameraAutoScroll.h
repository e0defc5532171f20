#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "flow/Managers/SyncedWaypoint.h"
#include "level/Props/Platforms/MovingObject.h"

namespace engine {
class CameraRig;
struct CameraTarget;
}  // namespace engine
class CameraDeathTrigger;
class GameManager;
class LevelManager;

// The camera of an auto-scrolling level: a waypoint mover the camera follows, with a wall at the
// view's left edge. Each checkpoint has an entry naming the waypoint the camera restarts from;
// reaching a checkpoint stops the scroll and frames the checkpoint's restart line, and crossing
// that line restarts the scroll in step with the music section it sets.
class CameraAutoScroll : public MovingObject {
 public:
  static constexpr float cameraInfluence = 1.0f;
  static constexpr float heroCameraInfluence = 1.0f;
  static constexpr float camTransitionTime = 0.5f;
  static constexpr float k_StoppedInfluence = 0.01f;
  static constexpr float k_TriggerWidth = 1.0f;
  static constexpr float k_TriggerOffsetX = 1.0f;

  std::vector<SyncedWaypoint> checkpointToWaypointMap;
  engine::Template deathZoneTemplate;
  std::shared_ptr<engine::CameraTarget> cameraTarget;
  engine::Ref<CameraDeathTrigger> deathZone;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<CameraAutoScroll>& ops);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnSyncedTrigger(const SyncedWaypoint& entry);
  // The stored place of the waypoint that checkpoint index's entry names (the mover's start not
  // added); the origin, with an error, for an index or waypoint outside the lists.
  engine::Vector3 GetWaypointPosition(int index) const;

  void StartTheLevel();
  void ActivateDeathZone();
  void DeactivateDeathZone();
  void HideLeftDeathZone(bool hide);
  void RemoveInfluence();

  void OnCheckpointLoaded(int index);
  void OnCheckpointReached(int index, bool alreadyActivated);

 private:
  void createRestartTriggers();
  void setHeroInfluence(float influence);

  engine::Ref<engine::CameraRig> rig_;
  engine::Ref<GameManager> manager_;
  engine::Event<int>::Id checkpointLoadedId_ = 0;
  engine::Ref<LevelManager> levelManager_;
  engine::Event<int, bool>::Id checkpointReachedId_ = 0;
};
