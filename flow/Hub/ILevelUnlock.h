#pragma once

namespace engine {
class Transform;
}

// A hub item that opens with progress. The hub shows it locked or open at once, or, the first
// time it opens, queues it for the unlock camera sequence, which calls PlayCinematicAnimation
// when the camera reaches GetCinematicTarget and stays GetHoldDuration seconds.
class ILevelUnlock {
 public:
  virtual ~ILevelUnlock() = default;
  virtual void SetLocked(bool isLocked) = 0;
  virtual void PlayCinematicAnimation() = 0;
  virtual engine::Transform& GetCinematicTarget() = 0;
  virtual float GetHoldDuration() = 0;
};
