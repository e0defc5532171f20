#pragma once

// Told by the hero when it starts and stops standing on (or hooking) the object.
class IDetectGround {
 public:
  virtual ~IDetectGround() = default;
  virtual void OnTouchStart() = 0;
  virtual void OnTouchEnd() = 0;
};
