/*
 * Holds named calls tagged with their owning component and runs the due ones once per Run.
 * Cancelling only marks an entry; Run erases the marked ones at its end, so its indices stay valid
 * while a call adds or cancels others.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SafeCall.h"
#include "engine/core/TimeState.h"

namespace engine {

void DelayedCalls::Add(Component& owner, std::string name, float delay, float repeat, std::function<void()> call) {
  // The due time is absolute scaled time; a negative delay or repeat counts as 0.
  entries_.push_back(Entry{&owner, std::move(name), time_.time + std::max(0.0f, delay), std::max(0.0f, repeat), std::move(call),
                           time_.frameCount});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view name) {
  for (auto& e : entries_) {
    if (e.owner == &owner && e.name == name) e.cancelled = true;
  }
}

void DelayedCalls::CancelAllOf(const Component& owner) {
  for (auto& e : entries_) {
    if (e.owner == &owner) e.cancelled = true;
  }
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.cancelled && e.owner == &owner && e.name == name; });
}

void DelayedCalls::Run() {
  // Calls added while running wait for the next frame.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The frame check holds back even a zero-delay call until the frame after it was added.
    if (entries_[i].cancelled || entries_[i].due > time_.time + 1e-6 || entries_[i].addedFrame >= time_.frameCount) continue;
    // Copied, since the call may add entries and reallocate the vector.
    auto call = entries_[i].call;
    const Component* owner = entries_[i].owner;
    if (owner->destroyRequested() || owner->gameObject().destroyRequested()) {
      entries_[i].cancelled = true;  // its owner is going this frame
      continue;
    }
    // Settled before the call, so a repeating call can cancel itself. Due 1.0 with repeat 0.5, run
    // at 1.1, is next due at 1.5.
    if (entries_[i].repeat > 0.0f) {
      entries_[i].due += entries_[i].repeat;
    } else {
      entries_[i].cancelled = true;
    }
    SafeCall(&owner->gameObject(), "Delayed call", call);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }), entries_.end());
}

}  // namespace engine
