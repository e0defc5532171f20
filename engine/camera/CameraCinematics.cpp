/*
 * Runs a cinematic as a small state machine: Play starts it, and CameraRig::UpdateRig calls Step,
 * which goes through MoveIn and Hold for each target and then Return. The framing last shown is
 * kept in lastPosition_ and lastSize_, and each move eases from a copy of it, so phases join
 * without a jump. Time left over when a timed phase ends is carried into the next.
 */
#include "engine/camera/CameraCinematics.h"

#include <algorithm>

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraCinematics);

void CameraCinematics::Fields(FieldIO& io) {
  io.Field("cinematicTargets", cinematicTargets);
  io.Field("endDuration", endDuration);
  io.Field("endEaseType", endEaseType);
}

// Drops the cinematic where it stands, without a return move or OnCinematicFinished; the next Step
// gives false.
void CameraCinematics::OnReset() { playing_ = false; }

void CameraCinematics::AddCinematicTarget(Transform& target, float easeInDuration, float holdDuration, float zoom,
                                          Ease easeType) {
  CinematicTarget t;
  t.targetTransform = Ref<GameObject>(&target.gameObject());
  t.easeInDuration = easeInDuration;
  t.holdDuration = holdDuration;
  t.zoom = zoom;
  t.easeType = easeType;
  cinematicTargets.push_back(t);
}

void CameraCinematics::RemoveCinematicTarget(const Transform& target) {
  // Removes every entry for this object, as the same target may have been added more than once.
  std::erase_if(cinematicTargets, [&](const CinematicTarget& t) { return t.targetTransform.get() == &target.gameObject(); });
}

void CameraCinematics::Play() {
  if (playing_) return;
  if (!rig()) {
    Log::Warning("CameraCinematics cannot play without a camera rig", this);
    return;
  }
  playing_ = true;
  lastPosition_ = rig()->position();
  lastSize_ = rig()->appliedSize();
  OnCinematicStarted.Invoke();
  beginMoveIn(0);
}

void CameraCinematics::Stop() {
  // A return that is already running is left alone, as starting it again would reset its elapsed
  // time.
  if (!playing_ || phase_ == Phase::Return) return;
  phase_ = Phase::Return;
  elapsed_ = 0.0f;
  fromPosition_ = lastPosition_;
  fromSize_ = lastSize_;
}

void CameraCinematics::beginMoveIn(int index) {
  index_ = index;
  elapsed_ = 0.0f;
  fromPosition_ = lastPosition_;
  fromSize_ = lastSize_;
  // An index past the last target starts the return, so an empty list goes straight there.
  phase_ = index < static_cast<int>(cinematicTargets.size()) ? Phase::MoveIn : Phase::Return;
}

bool CameraCinematics::targetPosition(int index, Vector2& out) const {
  if (index < 0 || index >= static_cast<int>(cinematicTargets.size())) return false;
  const GameObject* g = cinematicTargets[static_cast<std::size_t>(index)].targetTransform.get();
  if (!g) return false;
  out = g->transform().position().xy();
  return true;
}

float CameraCinematics::targetSize(int index, float liveSize) const {
  const float zoom = cinematicTargets[static_cast<std::size_t>(index)].zoom;
  // A larger zoom shows less: with a live size of 5, a zoom of 2 gives 2.5. Zero or a negative
  // zoom keeps the live size and avoids the division.
  return zoom > 0.0f ? liveSize / zoom : liveSize;
}

bool CameraCinematics::Step(float deltaTime, Vector2 livePosition, float liveSize, Vector2& position, float& size) {
  if (!playing_) return false;
  float remaining = deltaTime;
  // Zero-length stops pass in the same update; each pass ends a phase or uses up the time.
  for (int guard = 0; guard < static_cast<int>(cinematicTargets.size()) * 2 + 2 && playing_; ++guard) {
    if (phase_ == Phase::MoveIn) {
      const CinematicTarget& t = cinematicTargets[static_cast<std::size_t>(index_)];
      Vector2 goal;
      if (!targetPosition(index_, goal)) {
        Log::Warning("CameraCinematics target " + std::to_string(index_) + " is gone; skipping it", this);
        // remaining is untouched, so the next target still gets this update's time.
        beginMoveIn(index_ + 1);
        continue;
      }
      const float goalSize = targetSize(index_, liveSize);
      elapsed_ += remaining;
      remaining = 0.0f;
      const float f = t.easeInDuration > 0.0f ? std::min(1.0f, elapsed_ / t.easeInDuration) : 1.0f;
      const float e = Easing::Evaluate(t.easeType, f);
      lastPosition_ = fromPosition_ + (goal - fromPosition_) * e;
      lastSize_ = fromSize_ + (goalSize - fromSize_) * e;
      if (f < 1.0f) break;
      // With an ease-in of 1 second and 1.2 elapsed, 0.2 goes on to the hold.
      remaining = t.easeInDuration > 0.0f ? elapsed_ - t.easeInDuration : 0.0f;
      phase_ = Phase::Hold;
      elapsed_ = 0.0f;
      OnCinematicTargetReached.Invoke(index_);
      continue;
    }
    if (phase_ == Phase::Hold) {
      const CinematicTarget& t = cinematicTargets[static_cast<std::size_t>(index_)];
      Vector2 goal;
      // Read anew in each update so that the camera stays on a moving target; if the target is
      // gone, the last position is held.
      if (targetPosition(index_, goal)) lastPosition_ = goal;
      lastSize_ = targetSize(index_, liveSize);
      elapsed_ += remaining;
      remaining = 0.0f;
      if (elapsed_ < t.holdDuration) break;
      remaining = elapsed_ - std::max(0.0f, t.holdDuration);
      beginMoveIn(index_ + 1);
      continue;
    }
    // Return to the rig's live framing.
    elapsed_ += remaining;
    remaining = 0.0f;
    const float f = endDuration > 0.0f ? std::min(1.0f, elapsed_ / endDuration) : 1.0f;
    const float e = Easing::Evaluate(endEaseType, f);
    // The goal is the live framing of this update, so the return ends on the rig even when the rig
    // moves meanwhile.
    lastPosition_ = fromPosition_ + (livePosition - fromPosition_) * e;
    lastSize_ = fromSize_ + (liveSize - fromSize_) * e;
    if (f >= 1.0f) {
      // Cleared before the event because Play does nothing while playing_ is set; a listener can
      // thus start the next run.
      playing_ = false;
      OnCinematicFinished.Invoke();
    }
    break;
  }
  position = lastPosition_;
  size = lastSize_;
  // True even in the update that ends the cinematic, so its final framing is still shown.
  return true;
}

}  // namespace engine
