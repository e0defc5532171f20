/*
 * Moves an object in a straight line between two local positions on request. Open() only records
 * the request and its delay; Update starts the move once the delay is over and no other move is
 * running. startMove() fixes the end points and the duration, and Update then interpolates between
 * them until the object is found at its goal. Whether it counts as open or closed is read from its
 * actual position each frame.
 */
#include "level/Props/Switches/FlipFlop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(FlipFlop);

namespace {

// One axis's share of the travel still to go, with the signs of the two places.
float axisShare(float closed, float open, float from, float to, bool opening) {
  // An axis without travel adds nothing, and the check also keeps the divisor below from being
  // zero.
  if (from == to || closed == open) return 0.0f;
  // With closed at 0, open at 4 and the object at 1, opening has (4 - 1) / 4 = 0.75 left and
  // closing 1 / 4 = 0.25. A negative travel gives the same positive shares.
  return opening ? (open - from) / (open - closed) : (from - closed) / (open - closed);
}

}  // namespace

void FlipFlop::Fields(engine::FieldIO& io) {
  io.Field("movementOnActivate", movementOnActivate);
  io.Field("objectToMove", objectToMove);
  io.Field("openTime", openTime);
  io.Field("closeTime", closeTime);
  io.Field("closeDelay", closeDelay);
  io.Field("openDelay", openDelay);
}

void FlipFlop::RegisterOperations(engine::OperationTable<FlipFlop>& ops) {
  ops.Add<bool>("Open", &FlipFlop::Open);
}

bool FlipFlop::samePlace(engine::Vector3 a, engine::Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  // Compares squared distance, so places less than 0.00001 apart count as the same.
  return dx * dx + dy * dy + dz * dz < 1e-10f;
}

void FlipFlop::Awake() {
  if (auto* found = GetComponentInChildren<engine::ParticleSystem>(true)) particles = engine::Ref<engine::ParticleSystem>(found);
  currentMoveTime = 0.0f;
  engine::GameObject* target = objectToMove.get();
  if (!target) {
    engine::Log::Error("No base object set for flip flop", this);
    return;
  }
  // The place the object has in the scene is taken as closed, and the open place is measured from
  // it.
  closePosition = target->transform().localPosition();
  fromPosition = closePosition;
  toPosition = closePosition;
  openPosition = closePosition + engine::Vector3{movementOnActivate.x, movementOnActivate.y, 0.0f};
  ready_ = true;
}

void FlipFlop::Open(bool open) {
  // startMove() clears moveRequest, so a request made during a move is accepted and waits for the
  // landing; its delay already runs down meanwhile.
  if (moveRequest) return;
  requestOpen = open;
  stateChangeTimer = open ? openDelay : closeDelay;
  moveRequest = true;
}

void FlipFlop::Update() {
  engine::GameObject* target = objectToMove.get();
  if (!ready_ || !target) return;
  engine::Transform& moved = target->transform();
  const engine::Vector3 here = moved.localPosition();
  isOpen = samePlace(here, openPosition);
  isClosed = samePlace(here, closePosition);
  if (stateChangeTimer > 0.0f) stateChangeTimer -= engine::Time::deltaTime();
  if (isMoving) {
    // Landing is noticed in the frame after the goal was written, so a waiting request starts one
    // frame later still.
    if (samePlace(here, toPosition)) {
      setParticles(false);
      isMoving = false;
      return;
    }
    currentMoveTime = std::clamp(currentMoveTime + engine::Time::deltaTime(), 0.0f, moveTime);
    // A move with no time left to take lands at once instead of dividing by zero.
    const float t = moveTime > 0.0f ? std::clamp(currentMoveTime / moveTime, 0.0f, 1.0f) : 1.0f;
    moved.SetLocalPosition(fromPosition + (toPosition - fromPosition) * t);
    setParticles(true);
    return;
  }
  if (stateChangeTimer <= 0.0f && moveRequest) startMove();
}

void FlipFlop::startMove() {
  fromPosition = objectToMove->transform().localPosition();
  toPosition = requestOpen ? openPosition : closePosition;
  // For travel along one axis with 0.75 of it left and an openTime of 0.75 s, the move takes
  // 0.5625 s.
  moveTime = (requestOpen ? openTime : closeTime) * remainingFraction();
  currentMoveTime = 0.0f;
  isMoving = true;
  moveRequest = false;
}

float FlipFlop::remainingFraction() const {
  const float sx = axisShare(closePosition.x, openPosition.x, fromPosition.x, toPosition.x, requestOpen);
  const float sy = axisShare(closePosition.y, openPosition.y, fromPosition.y, toPosition.y, requestOpen);
  return std::sqrt(sx * sx + sy * sy);
}

void FlipFlop::setParticles(bool play) {
  engine::ParticleSystem* system = particles.get();
  if (!system) return;
  // Called in each moving frame, so a system that is already playing must not be started again.
  if (play && !system->isPlaying()) system->Play();
  if (!play && system->isPlaying()) system->Stop();
}
