/*
 * Moves a tween to any point in time and applies the result, forwards or backwards. MoveTo takes a
 * position that includes the delay, splits the rest into cycles, and has renderLoop ease each one.
 * A plain tween then calls apply, while a sequence passes the time to sequenceGoto, which calls
 * MoveTo on its children. Start values are captured once, when the delay is first passed, and a
 * killed tween no longer moves.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/Easing.h"

namespace engine {
namespace {
// Finite, so clamping and subtraction still work, with room to add to it without reaching
// infinity.
constexpr double k_EndlessLength = std::numeric_limits<double>::max() / 4.0;
}  // namespace

// Leaves out the delay, and counts a single cycle for an endless tween.
double Tween::fullDuration() const {
  const double d = std::max(0.0f, duration);
  if (endless()) return d;
  return d * std::max(1, loops);
}

double Tween::totalLength() const {
  if (endless()) return k_EndlessLength;
  return std::max(0.0f, delay) + fullDuration();
}

bool Tween::targetAlive() const {
  // A tween without a token counts as alive; only a token whose object is gone stops it.
  if (targetToken && !targetToken->object) return false;
  if (ownerToken && !ownerToken->object) return false;
  return true;
}

// A time on a boundary belongs to the next cycle, except at the very end: with 3 cycles of 2 s,
// 4.0 is in cycle 2 and so is 6.0.
int Tween::loopOf(double bodyTime) const {
  const double d = std::max(0.0f, duration);
  const int count = endless() ? std::numeric_limits<int>::max() : std::max(1, loops);
  if (d <= 0.0) return bodyTime > 0.0 ? count - 1 : 0;
  double index = std::floor(bodyTime / d);
  if (index >= static_cast<double>(count)) return count - 1;
  return static_cast<int>(index);
}

void Tween::ensureCaptured() {
  if (captured) return;
  // Set before the callback runs, so a nested call cannot capture again.
  captured = true;
  if (capture) capture(*this);
  if (speedBased && !isSequence) {
    // Until now duration held the speed: 10 units at speed 4 become 2.5 s.
    const float speed = duration;
    const float distance = measure ? measure() : 0.0f;
    // A speed of zero or less never divides: the tween lands at once.
    duration = speed > 0.0f ? distance / speed : 0.0f;
  }
}

void Tween::MoveTo(double to, bool fire) {
  if (killed) return;
  const double lengthNow = totalLength();
  const double from = position;
  // Decided before capture, which may change the length, so that a move to the old end still lands
  // on the new one.
  const bool toEnd = to >= lengthNow;
  to = std::clamp(to, 0.0, lengthNow);
  const double pre = std::max(0.0f, delay);
  // Still waiting: nothing is captured, so the start values are those found when the delay ends.
  // Moving back into the delay from beyond it goes on instead, to restore the start.
  if (to < pre && (from < pre || !captured)) {
    position = to;
    return;
  }
  ensureCaptured();
  const double length = totalLength();  // a speed-based tween knows its length only now
  to = toEnd ? length : std::min(to, length);
  position = to;
  const double d = std::max(0.0f, duration);
  const double full = fullDuration();
  double bodyFrom = std::max(0.0, from - pre);
  double bodyTo = std::max(0.0, to - pre);
  if (!endless()) {
    bodyFrom = std::min(bodyFrom, full);
    bodyTo = std::min(bodyTo, full);
  }
  int loop = loopOf(bodyFrom);
  const int last = loopOf(bodyTo);
  auto localOf = [&](double t, int index) { return t - index * d; };
  if (d <= 0.0) {
    // Zero length: every cycle lands at once.
    renderLoop(last, 0.0, fire);
  } else if (bodyTo >= bodyFrom) {
    // Passed cycles are each finished in turn. With 1 s cycles, going from 0.5 to 2.25 ends cycles
    // 0 and 1 and then draws cycle 2 at 0.25.
    while (loop < last) {
      renderLoop(loop, d, fire);
      if (fire && onStepComplete) onStepComplete();
      ++loop;
      // Silently returns the children to the start and rearms callbacks; a yoyo cycle begins where
      // the last one ended.
      if (isSequence && loopType != LoopType::Yoyo) sequenceGoto(0.0, false);
    }
    renderLoop(last, localOf(bodyTo, last), fire);
  } else {
    while (loop > last) {
      renderLoop(loop, 0.0, fire);
      --loop;
      if (isSequence && loopType != LoopType::Yoyo) sequenceGoto(d, false);
    }
    renderLoop(last, localOf(bodyTo, last), fire);
  }
  const bool atEnd = !endless() && bodyTo >= full && to >= length;
  // The last cycle is not counted in the loop above, so its step is reported here. The flag keeps
  // both callbacks from repeating until the tween leaves its end.
  if (atEnd && !complete) {
    complete = true;
    if (fire && onStepComplete) onStepComplete();
    if (fire && onComplete) onComplete();
  } else if (!atEnd) {
    complete = false;
  }
}

void Tween::renderLoop(int loop, double local, bool fire) {
  const double d = std::max(0.0f, duration);
  double fraction = d > 0.0 ? std::clamp(local / d, 0.0, 1.0) : 1.0;
  // Odd yoyo cycles are mirrored before easing: 0.25 becomes 0.75.
  if (loopType == LoopType::Yoyo && (loop % 2) == 1) fraction = 1.0 - fraction;
  const float eased = Easing::Evaluate(ease, static_cast<float>(fraction));
  if (isSequence) {
    sequenceGoto(static_cast<double>(eased) * d, fire);
  } else if (apply && targetAlive()) {
    apply(eased, loopType == LoopType::Incremental ? loop : 0);
  }
  if (fire && onUpdate) onUpdate();
}

void Tween::sequenceGoto(double time, bool fire) {
  const double previous = bodyTime_;
  bodyTime_ = time;
  const bool forward = time >= previous;
  auto visit = [&](Item& item) {
    if (item.callback) {
      if (!fire) {
        // A silent jump only records which callbacks lie behind the new time; one exactly at that
        // time can still fire.
        item.fired = time > item.at;
      } else if (forward && !item.fired && time >= item.at) {
        item.fired = true;
        item.callback();
      } else if (!forward && item.fired && time < item.at) {
        item.fired = false;
      }
      return;
    }
    Tween* child = item.tween.get();
    if (!child || child->killed) return;
    // A child not yet reached must not capture its start values early; one already captured is
    // taken back to its start.
    if (time < item.at && !child->captured) return;
    child->MoveTo(std::clamp(time - item.at, 0.0, child->totalLength()), fire);
  };
  // Callbacks may change the list (a sequence built while it plays): walk by index.
  if (forward) {
    for (std::size_t i = 0; i < items.size(); ++i) visit(items[i]);
  } else {
    // Backwards, the list is walked in reverse, so of two children changing the same value the
    // earlier one writes last.
    for (std::size_t i = items.size(); i-- > 0;) visit(items[i]);
  }
}

void Tween::Rewind() {
  if (killed) return;
  if (captured) {
    // Back to the start values without firing anything.
    const double pre = std::max(0.0f, delay);
    position = std::max(position, pre);
    // The target is the end of the delay because a move into the delay may return without drawing.
    // The captured values are kept for the next play.
    MoveTo(pre, false);
  }
  position = 0.0;
  complete = false;
  playing = false;
  backwards = false;
}

void Tween::Kill() {
  if (killed) return;
  killed = true;
  playing = false;
  if (onKill) {
    // The copy keeps the function alive if the callback replaces onKill; killed is already set, so
    // a nested Kill returns at once.
    auto call = onKill;
    call();
  }
}

}  // namespace engine
