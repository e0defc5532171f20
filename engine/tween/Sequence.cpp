/*
 * Builds a timeline by placing tweens and callbacks as timed items in the sequence's own Tween.
 * Each tween passes through adopt, which claims it and measures it, before it gets a place. Every
 * addition also updates the total duration, where Append continues, and lastInsertAt, where Join
 * starts, except that PrependInterval only shifts what is there. Calls on an empty handle do
 * nothing.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace engine {

// Refuses a tween that has captured its start values or has a parent, since two drivers would move
// it. On success the child is already changed and owned, so the caller must add it to the items.
// The length is taken after the loop and speed changes and leaves out the delay.
bool Sequence::adopt(const TweenHandle& handle, double& length) {
  Tween* self = get();
  auto child = handle.shared();
  if (!self || !child || child->killed) return false;
  if (child.get() == self || child->parent || child->captured) {
    Log::Warning("A tween that is already playing or in a sequence cannot be added to a sequence");
    return false;
  }
  if (child->endless()) {
    Log::Warning("A tween with endless loops in a sequence plays its cycle once");
    child->loops = 1;
  }
  if (child->speedBased) Log::Warning("A speed-based tween in a sequence takes its speed as a duration");
  child->speedBased = false;
  child->parent = self;
  child->playing = false;
  length = child->fullDuration();
  return true;
}

void Sequence::shift(double seconds) {
  Tween* self = get();
  for (auto& item : self->items) item.at += seconds;
  self->duration += static_cast<float>(seconds);
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& handle) {
  double length = 0.0;
  if (!adopt(handle, length)) return *this;
  Tween* self = get();
  auto child = handle.shared();
  // The delay moves into the start time and is then cleared, or it would be waited for twice.
  // Appending a 1 s tween with a 0.5 s delay to a 2 s sequence places it at 2.5 and makes the
  // duration 3.5.
  const double at = std::max(0.0f, atSeconds) + std::max(0.0f, child->delay);
  child->delay = 0.0f;
  self->items.push_back({at, child, {}, false});
  self->lastInsertAt = at;
  self->duration = std::max(self->duration, static_cast<float>(at + length));
  return *this;
}

Sequence& Sequence::Append(const TweenHandle& handle) {
  Tween* self = get();
  if (!self) return *this;
  return Insert(self->duration, handle);
}

Sequence& Sequence::Join(const TweenHandle& handle) {
  Tween* self = get();
  if (!self) return *this;
  return Insert(static_cast<float>(self->lastInsertAt), handle);
}

Sequence& Sequence::Prepend(const TweenHandle& handle) {
  double length = 0.0;
  if (!adopt(handle, length)) return *this;
  auto child = handle.shared();
  length += std::max(0.0f, child->delay);
  const double at = std::max(0.0f, child->delay);
  child->delay = 0.0f;
  // Shifting comes before the insertion so that the new item stays put. A 1 s tween with a 0.5 s
  // delay moves the others by 1.5 s and starts at 0.5.
  shift(length);
  Tween* self = get();
  self->items.insert(self->items.begin(), Tween::Item{at, child, {}, false});
  self->lastInsertAt = at;
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Tween* self = get()) {
    // Marks the start of the gap, so a following Join runs during the interval.
    self->lastInsertAt = self->duration;
    self->duration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (get()) shift(std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (Tween* self = get()) {
    const double at = std::max(0.0f, atSeconds);
    // An item without a tween is a callback; it takes no time and extends the sequence only when
    // placed past its end.
    self->items.push_back({at, nullptr, std::move(callback), false});
    self->lastInsertAt = at;
    self->duration = std::max(self->duration, static_cast<float>(at));
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  Tween* self = get();
  if (!self) return *this;
  return InsertCallback(self->duration, std::move(callback));
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
  if (Tween* self = get()) {
    // Being first in the list, it runs before other items at time 0 when playing forwards; nothing
    // moves later.
    self->items.insert(self->items.begin(), Tween::Item{0.0, nullptr, std::move(callback), false});
    self->lastInsertAt = 0.0;
  }
  return *this;
}

}  // namespace engine
