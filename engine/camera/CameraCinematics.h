#pragma once

#include <vector>

#include "engine/camera/CameraRigExtension.h"
#include "engine/camera/CinematicTarget.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace engine {

class Transform;

// A camera cinematic: visits its targets in order, each eased in and held, then returns to the
// rig's live framing in endDuration. While it plays it owns the camera's position and size.
class CameraCinematics : public CameraRigExtension {
 public:
  std::vector<CinematicTarget> cinematicTargets;
  float endDuration = 1.0f;
  Ease endEaseType = Ease::InOutSine;

  Event<> OnCinematicStarted;
  Event<int> OnCinematicTargetReached;  // the target's index
  Event<> OnCinematicFinished;

  void Fields(FieldIO& io) override;
  void OnReset() override;

  void AddCinematicTarget(Transform& target, float easeInDuration = 1.0f, float holdDuration = 1.0f,
                          float zoom = 1.0f, Ease easeType = Ease::InOutSine);
  void RemoveCinematicTarget(const Transform& target);
  void Play();
  // Starts the return to the rig's framing at once.
  void Stop();
  bool isPlaying() const { return playing_; }

  // Rig step: given the rig's own framing, the framing while playing. False when not playing.
  bool Step(float deltaTime, Vector2 livePosition, float liveSize, Vector2& position, float& size);

 private:
  enum class Phase { MoveIn, Hold, Return };
  bool targetPosition(int index, Vector2& out) const;
  float targetSize(int index, float liveSize) const;
  void beginMoveIn(int index);

  bool playing_ = false;
  Phase phase_ = Phase::MoveIn;
  int index_ = 0;
  float elapsed_ = 0.0f;
  Vector2 fromPosition_{};
  float fromSize_ = 0.0f;
  Vector2 lastPosition_{};
  float lastSize_ = 0.0f;
};

}  // namespace engine
