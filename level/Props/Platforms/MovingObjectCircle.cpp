/*
 * Carries a platform round a circle by advancing one angle and computing the position from it
 * afresh, so errors in position do not add up from step to step. Awake takes the authored position
 * as the centre and then moves the platform onto the rim; from then on the centre is
 * startingPosition, not the transform. Touches, room events and SetActive all write the isActive
 * flag that each simulation step tests, and leaving the room rewinds the angle.
 */
#include "level/Props/Platforms/MovingObjectCircle.h"

#include <cmath>
#include <numbers>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "level/Triggers/RoomActivator.h"

ENGINE_REGISTER_COMPONENT_DERIVED(MovingObjectCircle, KinematicPlatform);

namespace {
constexpr float k_DegToRad = std::numbers::pi_v<float> / 180.0f;
// Tied to the 18 degree step in drawCircleLine: 20 times 18 makes the full 360.
constexpr int k_CirclePoints = 20;
}  // namespace

void MovingObjectCircle::Fields(engine::FieldIO& io) {
  KinematicPlatform::Fields(io);
  io.Field("activationType", activationType);
  io.Field("radius", radius);
  io.Field("startingAngle", startingAngle);
  io.Field("timeForFullRotation", timeForFullRotation);
  io.Field("delayBeforeActivate", delayBeforeActivate);
  io.Field("counterclockwise", counterclockwise);
  io.Field("trackLineTemplate", trackLineTemplate);
  io.Field("OnActivated", OnActivated);
}

void MovingObjectCircle::RegisterOperations(engine::OperationTable<MovingObjectCircle>& ops) {
  ops.Add<bool>("ActivateMovingObject", &MovingObjectCircle::ActivateMovingObject);
  ops.Add<bool>("SetActive", &MovingObjectCircle::SetActive);
  ops.Add("OnRoomEntered", &MovingObjectCircle::OnRoomEntered);
  ops.Add("OnRoomExited", &MovingObjectCircle::OnRoomExited);
}

void MovingObjectCircle::Awake() {
  KinematicPlatform::Awake();
  SetupInitialValues(transform().position());
  if (trackLineTemplate.valid()) drawCircleLine();
  if (auto* rooms = GetComponent<RoomActivator>()) {
    engine::Ref<MovingObjectCircle> me(this);
    rooms->RoomEntered.Subscribe([me] {
      if (MovingObjectCircle* m = me.get()) m->OnRoomEntered();
    });
    rooms->RoomExited.Subscribe([me] {
      if (MovingObjectCircle* m = me.get()) m->OnRoomExited();
    });
  } else {
    engine::Log::Error("MovingObjectCircle has no RoomActivator on its object; nothing starts it with its room", this);
  }
}

// Needed again after startingAngle or timeForFullRotation changes, since the steps use the values
// derived here. A period of 5 gives about 1.257 radians, or 72 degrees, per second. With centre
// (2, 1), radius 5 and angle 90, the platform is put at (2, 6).
void MovingObjectCircle::SetupInitialValues(engine::Vector3 centre) {
  startingPosition = {centre.x, centre.y, 0.0f};
  startingRadians = startingAngle * k_DegToRad;
  currentRadians = startingRadians;
  // The editor keeps the period above its minimum; scene data is held to the same.
  if (timeForFullRotation < k_MinTimeForFullRotation) timeForFullRotation = k_MinTimeForFullRotation;
  speed = 2.0f * std::numbers::pi_v<float> / timeForFullRotation;
  const engine::Vector2 at = CirclePosition(currentRadians);
  SetPoseDirect(at, rotation());
  transform().SetPosition({at.x, at.y, 0.0f});
}

engine::Vector2 MovingObjectCircle::CirclePosition(float radians) const {
  return {startingPosition.x + std::cos(radians) * radius, startingPosition.y + std::sin(radians) * radius};
}

void MovingObjectCircle::UpdateKinematicActor(float dt) {
  if (!isActiveAndEnabled() || !isActive) return;
  activeTimer += dt;
  // A pause leaves activeTimer alone, so a resumed platform moves on without a second delay;
  // reset() makes the delay apply again.
  if (activeTimer < delayBeforeActivate) return;
  currentRadians += counterclockwise ? speed * dt : -speed * dt;
  MovePosition(CirclePosition(currentRadians));
}

// OnActivated is raised on each call, even without a change. The touch and room handlers write
// isActive directly, so listeners do not hear of those.
void MovingObjectCircle::SetActive(bool active) {
  isActive = active;
  interpolate = active;
  OnActivated.Invoke(active);
}

void MovingObjectCircle::reset() {
  isActive = false;
  activeTimer = 0.0f;
  currentRadians = startingRadians;
  // A disabled platform has its angle rewound but is not moved here; its next active step poses it
  // from that angle.
  if (!isActiveAndEnabled()) return;
  const engine::Vector2 at = CirclePosition(currentRadians);
  SetPoseDirect(at, rotation());
}

void MovingObjectCircle::OnTouchStart() {
  if (activationType == ActivationType::OnContact || activationType == ActivationType::ConstantContact) isActive = true;
}

void MovingObjectCircle::OnTouchEnd() {
  if (activationType == ActivationType::ConstantContact) isActive = false;
}

// Awake leaves isActive false, so an OnStart platform stands still until its room is entered.
void MovingObjectCircle::OnRoomEntered() {
  if (activationType == ActivationType::OnStart) isActive = true;
}

void MovingObjectCircle::OnRoomExited() { reset(); }

void MovingObjectCircle::drawCircleLine() {
  engine::GameObject* line = engine::World::Instantiate(trackLineTemplate, transform().position(), 0.0f, &gameObject());
  engine::LineRenderer* renderer = line ? line->GetComponentInChildren<engine::LineRenderer>(true) : nullptr;
  if (!renderer) {
    engine::Log::Error("MovingObjectCircle: the track line template has no LineRenderer", this);
    return;
  }
  trackLine = renderer;
  renderer->useWorldSpace = true;
  renderer->loop = true;
  renderer->widthMultiplier = 1.0f;
  renderer->SetPositionCount(k_CirclePoints);
  // The last point lies at 342 degrees, and the loop flag joins it back to 0. The points are in
  // world space, so the circle stays put while the platform it is parented to moves.
  for (int i = 0; i < k_CirclePoints; ++i) {
    const engine::Vector2 p = CirclePosition(static_cast<float>(i) * 18.0f * k_DegToRad);
    renderer->SetPosition(i, {p.x, p.y, startingPosition.z});
  }
}
