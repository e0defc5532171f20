/*
 * Scrolls the camera by making this waypoint mover a target of the camera rig. Awake subscribes to
 * checkpoint loading; Start needs the route to be ready, joins the rig, spawns the death wall and
 * builds a restart line for checkpoints. Reaching a new checkpoint stops the mover and shifts the
 * camera's weight to that line; its synced trigger then teleports the mover to the entry's
 * waypoint and sets it going again. Loading a checkpoint instead moves both the mover and the
 * camera there directly.
 */
#include "flow/Managers/CameraAutoScroll.h"

#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraTarget.h"
#include "engine/camera/ForwardFocus.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "flow/Managers/CameraDeathTrigger.h"
#include "flow/Managers/CameraManager.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "flow/MusicSyncedTrigger.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"

ENGINE_REGISTER_COMPONENT_DERIVED(CameraAutoScroll, MovingObject);

void CameraAutoScroll::Fields(engine::FieldIO& io) {
  MovingObject::Fields(io);
  io.Field("checkpointToWaypointMap", checkpointToWaypointMap);
  io.Field("deathZoneTemplate", deathZoneTemplate);
}

void CameraAutoScroll::RegisterOperations(engine::OperationTable<CameraAutoScroll>& ops) {
  ops.Add("StartTheLevel", &CameraAutoScroll::StartTheLevel);
  ops.Add("ActivateDeathZone", &CameraAutoScroll::ActivateDeathZone);
  ops.Add("DeactivateDeathZone", &CameraAutoScroll::DeactivateDeathZone);
  ops.Add<bool>("HideLeftDeathZone", &CameraAutoScroll::HideLeftDeathZone);
  ops.Add("RemoveInfluence", &CameraAutoScroll::RemoveInfluence);
}

void CameraAutoScroll::Awake() {
  MovingObject::Awake();
  if (GameManager* manager = GameManager::instance.get()) {
    manager_ = manager;
    engine::Ref<CameraAutoScroll> me(this);
    // The handlers capture a Ref instead of this, so a call that arrives after the component is
    // gone does nothing.
    checkpointLoadedId_ = manager->OnCheckpointLoaded.Subscribe([me](int index) {
      if (CameraAutoScroll* self = me.get()) self->OnCheckpointLoaded(index);
    });
  }
  if (!waypoints.empty()) {
    engine::Ref<CameraAutoScroll> me(this);
    // Reaching the last waypoint ends the scroll's threat, so the wall slides away there.
    waypoints.back().OnReachedWaypoint.AddListener([me](bool) {
      if (CameraAutoScroll* self = me.get()) self->HideLeftDeathZone(true);
    });
  }
}

void CameraAutoScroll::Start() {
  MovingObject::Start();
  LevelManager* level = nullptr;
  if (GameManager* manager = manager_.get()) level = manager->LevelManager.get();
  // The manager's level is preferred; the search covers a missing manager or one that holds no
  // level yet.
  if (!level) level = engine::World::FindObjectOfType<LevelManager>();
  if (level) {
    levelManager_ = level;
    engine::Ref<CameraAutoScroll> me(this);
    checkpointReachedId_ = level->OnCheckpointReached.Subscribe([me](int index, bool already) {
      if (CameraAutoScroll* self = me.get()) self->OnCheckpointReached(index, already);
    });
  }

  engine::CameraRig* cameraRig = engine::CameraRig::Find();
  if (!cameraRig) {
    engine::Log::Error("CameraAutoScroll finds no camera rig to drive", this);
    return;
  }
  rig_ = cameraRig;
  if (auto* focus = cameraRig->gameObject().GetComponent<engine::ForwardFocus>()) focus->SetEnabled(false);
  cameraRig->offsetX = cameraRig->horizontalFollowSmoothness;
  // The returned handle is kept because stopping and restarting only change this target's
  // influence and do not remove it from the rig.
  cameraTarget = cameraRig->AddCameraTarget(transform(), cameraInfluence, cameraInfluence, 0.0f, {});
  if (cameraTarget) cameraTarget->SetTargetInfluence(cameraInfluence);

  if (deathZoneTemplate.valid()) {
    // Parented to the rig's object so that it travels with the view. The wall's own Awake places
    // its left part out of view, so it stays hidden until HideLeftDeathZone(false). If no wall
    // comes of this, the death zone calls do nothing.
    if (engine::GameObject* wall =
            engine::World::Instantiate(deathZoneTemplate, transform().position(), 0.0f, &cameraRig->gameObject())) {
      deathZone = wall->GetComponent<CameraDeathTrigger>();
    }
  }
  createRestartTriggers();
}

void CameraAutoScroll::createRestartTriggers() {
  const int count = static_cast<int>(checkpointToWaypointMap.size());
  // Entry 0 gets no line here. Reaching checkpoint 0 still stops the scroll, but there is then no
  // line from this loop to frame.
  for (int i = 1; i < count; ++i) {
    SyncedWaypoint& entry = checkpointToWaypointMap[i];
    // A bad entry costs only its own line; the remaining checkpoints are still built.
    if (entry.waypointIndex < 0 || entry.waypointIndex >= static_cast<int>(waypoints.size())) {
      engine::Log::Error("CameraAutoScroll: checkpoint " + std::to_string(i) + " names waypoint " +
                             std::to_string(entry.waypointIndex) + ", outside its route of " +
                             std::to_string(waypoints.size()) + "; no restart line for it",
                         this);
      continue;
    }
    const engine::Vector2 at = waypoints[entry.waypointIndex].position;
    engine::GameObject* line = engine::World::CreateGameObject("MusicTimedCheckpoint" + std::to_string(i));
    line->SetLayer(Constants::TRIGGER_LAYER);
    // Waypoints are stored relative to the mover's start. With a start of (5, 2) and a waypoint of
    // (30, 4), the line stands at (35, 6), and its box, 1 wide and offset by 1, spans x from 35.5
    // to 36.5.
    line->transform().SetPosition(
        {startingPosition.x + at.x, startingPosition.y + at.y, startingPosition.z});
    auto* box = line->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {k_TriggerWidth, CameraManager::VIEW_SIZE.y};
    box->offset = {k_TriggerOffsetX, 0.0f};
    box->Refresh();
    auto* music = line->AddComponent<MusicSyncedTrigger>();
    music->loopIndex = entry.musicLoopIndex;
    engine::Ref<CameraAutoScroll> me(this);
    // Captures the index, not a reference to the entry, since a change to the public vector could
    // move or drop its elements; the bounds are checked again when the trigger fires.
    music->onSyncedTrigger = [me, i] {
      CameraAutoScroll* self = me.get();
      if (self && i < static_cast<int>(self->checkpointToWaypointMap.size()))
        self->OnSyncedTrigger(self->checkpointToWaypointMap[i]);
    };
    // Stored so that OnCheckpointReached can add the line as a camera target and OnSyncedTrigger
    // can remove it.
    entry.triggerTransform = line;
  }
}

void CameraAutoScroll::OnCheckpointLoaded(int index) {
  if (index < 0 || index >= static_cast<int>(checkpointToWaypointMap.size())) return;
  // The index picks a map entry, and that entry picks the waypoint, so the two numbers need not
  // match.
  const engine::Vector3 at = TeleportToWaypoint(checkpointToWaypointMap[index].waypointIndex, 0.0f, false);
  engine::CameraRig* cameraRig = rig_.get();
  // The subscription is made in Awake but rig_ is filled in Start, so a load between the two must
  // look the rig up itself.
  if (!cameraRig) cameraRig = engine::CameraRig::Find();
  if (cameraRig) cameraRig->MoveCameraInstantlyToPosition({at.x, at.y});
}

void CameraAutoScroll::OnCheckpointReached(int index, bool alreadyActivated) {
  // Passing a checkpoint that was already activated must not halt a scroll that is under way.
  if (alreadyActivated || index < 0 || index >= static_cast<int>(checkpointToWaypointMap.size())) return;
  SetActive(false);
  engine::CameraRig* cameraRig = rig_.get();
  if (!cameraRig) return;
  // The mover's influence falls to 0.01 while the line gets 1, both over half a second, so the
  // view eases across.
  cameraRig->AdjustCameraTargetInfluence(cameraTarget, k_StoppedInfluence, k_StoppedInfluence, camTransitionTime);
  if (engine::GameObject* line = checkpointToWaypointMap[index].triggerTransform.get())
    cameraRig->AddCameraTarget(line->transform(), 1.0f, 1.0f, camTransitionTime, {});
}

void CameraAutoScroll::OnSyncedTrigger(const SyncedWaypoint& entry) {
  // The mover is placed before SetActive(true), so scrolling resumes from the entry's waypoint and
  // not from where it stopped. The line is dropped and the influences are restored over the same
  // transition time.
  TeleportToWaypoint(entry.waypointIndex, 0.0f, true);
  if (engine::CameraRig* cameraRig = rig_.get()) {
    if (engine::GameObject* line = entry.triggerTransform.get())
      cameraRig->RemoveCameraTarget(line->transform(), camTransitionTime);
    cameraRig->AdjustCameraTargetInfluence(cameraTarget, cameraInfluence, cameraInfluence, camTransitionTime);
  }
  setHeroInfluence(heroCameraInfluence);
  HideLeftDeathZone(false);
  SetActive(true);
}

// Looks the hero up on each call, and quietly does nothing when the rig, the manager or the hero
// is absent.
void CameraAutoScroll::setHeroInfluence(float influence) {
  engine::CameraRig* cameraRig = rig_.get();
  GameManager* manager = manager_.get();
  Hero* hero = manager ? manager->hero.get() : nullptr;
  if (cameraRig && hero) cameraRig->AdjustCameraTargetInfluence(hero->transform(), influence, influence, camTransitionTime);
}

engine::Vector3 CameraAutoScroll::GetWaypointPosition(int index) const {
  if (index < 0 || index >= static_cast<int>(checkpointToWaypointMap.size())) {
    engine::Log::Error("CameraAutoScroll has no entry for checkpoint " + std::to_string(index) + " (it has " +
                           std::to_string(checkpointToWaypointMap.size()) + "); the origin is used",
                       this);
    return {};
  }
  // Two lookups, each with its own range check: if entry 2 names waypoint 5, index 2 yields the
  // position of waypoints[5].
  const int waypoint = checkpointToWaypointMap[index].waypointIndex;
  if (waypoint < 0 || waypoint >= static_cast<int>(waypoints.size())) {
    engine::Log::Error("CameraAutoScroll: checkpoint " + std::to_string(index) + " names waypoint " +
                           std::to_string(waypoint) + ", outside its route of " + std::to_string(waypoints.size()) +
                           "; the origin is used",
                       this);
    return {};
  }
  const engine::Vector2 at = waypoints[waypoint].position;
  return {at.x, at.y, 0.0f};
}

// Starts the mover from where it stands. Unlike OnSyncedTrigger it neither teleports nor shows the
// wall, which has its own operation.
void CameraAutoScroll::StartTheLevel() {
  if (engine::CameraRig* cameraRig = rig_.get())
    cameraRig->AdjustCameraTargetInfluence(cameraTarget, cameraInfluence, cameraInfluence, camTransitionTime);
  setHeroInfluence(heroCameraInfluence);
  SetActive(true);
}

void CameraAutoScroll::ActivateDeathZone() { HideLeftDeathZone(false); }

void CameraAutoScroll::DeactivateDeathZone() { HideLeftDeathZone(true); }

void CameraAutoScroll::HideLeftDeathZone(bool hide) {
  if (CameraDeathTrigger* wall = deathZone.get()) wall->HideLeft(hide);
}

void CameraAutoScroll::RemoveInfluence() {
  if (engine::CameraRig* cameraRig = rig_.get())
    cameraRig->AdjustCameraTargetInfluence(cameraTarget, k_StoppedInfluence, k_StoppedInfluence, camTransitionTime);
}

void CameraAutoScroll::OnDestroy() {
  MovingObject::OnDestroy();
  // Each id is set together with its Ref, so a source that was never found, or is already gone, is
  // skipped.
  if (GameManager* manager = manager_.get()) manager->OnCheckpointLoaded.Unsubscribe(checkpointLoadedId_);
  if (LevelManager* level = levelManager_.get()) level->OnCheckpointReached.Unsubscribe(checkpointReachedId_);
}
