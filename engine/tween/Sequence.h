#pragma once

#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

// A timeline of tweens, intervals and callbacks that plays, loops and is killed as one tween.
// A tween put in a sequence leaves the tween system's own list: the sequence drives it, and a
// child's delay becomes part of its place in the timeline.
class Sequence : public TweenHandle {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<Tween> tween) : TweenHandle(std::move(tween)) {}

  Sequence& Append(const TweenHandle& tween);
  // At the same time as the last tween, interval or callback added.
  Sequence& Join(const TweenHandle& tween);
  Sequence& Insert(float atSeconds, const TweenHandle& tween);
  // Before everything else, which moves later.
  Sequence& Prepend(const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
  Sequence& PrependCallback(std::function<void()> callback);

 private:
  bool adopt(const TweenHandle& tween, double& length);
  void shift(double seconds);
};

}  // namespace engine
