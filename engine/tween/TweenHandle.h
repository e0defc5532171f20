#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/UpdateMode.h"

namespace engine {

class Tween;

// A weak handle to a tween or sequence. Every call on a killed tween does nothing, so a handle
// may be kept after its tween has finished. Awaitable from routines and tasks (IsDone).
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> tween) : tween_(tween) {}

  // Set-up; most take effect only before the tween starts.
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  // A count of -1 loops forever.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenHandle& SetUpdate(UpdateMode mode, bool ignoreTimeScale = false);
  TweenHandle& SetAutoKill(bool autoKill);
  // The end value is an offset from the start value (for paths: every point is).
  TweenHandle& SetRelative(bool relative = true);
  // The duration given is a speed in units per second; the length follows from the distance.
  TweenHandle& SetSpeedBased(bool speedBased = true);
  // Ties the tween to an object's lifetime: it is killed, silently, when the object is destroyed.
  TweenHandle& SetOwner(const Object& owner);

  TweenHandle& OnComplete(std::function<void()> callback);
  TweenHandle& OnKill(std::function<void()> callback);
  TweenHandle& OnUpdate(std::function<void()> callback);
  // At the end of every cycle (the last one included).
  TweenHandle& OnStepComplete(std::function<void()> callback);

  void Pause();
  void Play();
  void PlayForward();
  void PlayBackwards();
  void Restart(bool includeDelay = true);
  void Rewind();
  // Jumps to the end (firing the completion); an endless tween cannot complete.
  void Complete();
  void Kill(bool complete = false);

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  // Complete or gone: what a routine or task awaiting the tween waits for.
  bool IsDone() const;
  float Duration(bool includeLoops = true) const;
  float Elapsed() const;  // seconds since the start, delay excluded

  Tween* get() const;
  const std::shared_ptr<Tween> shared() const { return tween_.lock(); }
  bool operator==(const TweenHandle& other) const { return get() == other.get(); }

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace engine
