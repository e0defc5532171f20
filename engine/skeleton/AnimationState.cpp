/*
 * Runs animation tracks: each map slot holds the playing entry, which links forward to its queue
 * through next and back to the entries it fades from through mixingFrom. Update moves the clocks,
 * swaps in queued entries and gathers events and completions, then clears faded-out empty tracks
 * and calls the listeners. Apply moves no clock; it blends the tracks from the lowest up and gives
 * the skeleton the result. Call Update before Apply, so that the pose shows the new time.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {
constexpr int k_MaxCyclesPerUpdate = 1000;  // a huge jump of a short loop reports this many completions at most
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) data_ = std::make_shared<SkeletonData>();
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int trackIndex, const AnimationData* animation, bool loop) {
  auto e = std::make_shared<TrackEntry>();
  e->trackIndex = trackIndex;
  e->animation = animation;
  e->loop = loop;
  // Copied now: a later change to defaultMix leaves this entry's fade alone.
  e->mixDuration = defaultMix;
  return e;
}

void AnimationState::setCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry) {
  auto it = tracks_.find(trackIndex);
  if (it != tracks_.end() && it->second) {
    std::shared_ptr<TrackEntry> old = it->second;
    // Replacing an entry also drops its queue. The old entry keeps its own mixingFrom, so a fade
    // cut short goes on inside the new one.
    old->next.reset();
    old->ended = true;
    entry->mixingFrom = old;
  }
  tracks_[trackIndex] = std::move(entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
  const AnimationData* animation = data_->FindAnimation(animationName);
  if (!animation) {
    Log::Warning("Skeleton \"" + data_->name + "\" has no animation named \"" + std::string(animationName) + "\"");
    return nullptr;
  }
  auto e = makeEntry(trackIndex, animation, loop);
  setCurrent(trackIndex, e);
  return e;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration) {
  auto e = makeEntry(trackIndex, nullptr, false);
  e->mixDuration = mixDuration;
  setCurrent(trackIndex, e);
  return e;
}

std::shared_ptr<TrackEntry> AnimationState::queue(int trackIndex, std::shared_ptr<TrackEntry> entry, float delay) {
  auto it = tracks_.find(trackIndex);
  if (it == tracks_.end() || !it->second) {
    setCurrent(trackIndex, entry);
    // While the clock is below zero collect finds nothing: with a delay of 2, events start after
    // two seconds of track time.
    if (delay > 0.0f) entry->trackTime = entry->lastTime = -delay;  // waits, posed at its start
    return entry;
  }
  TrackEntry* last = it->second.get();
  while (last->next) last = last->next.get();
  // The delay is counted on the track time of the entry before. A length of 2 with a delay of
  // -0.25 and a mix of 0.25 gives 1.5, so the fade is over a quarter second before the old
  // animation's end. The result never drops below 0.
  if (delay <= 0.0f) delay = std::max(0.0f, last->animationDuration() + delay - entry->mixDuration);
  entry->delay = delay;
  last->next = entry;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                                                         float delay) {
  const AnimationData* animation = data_->FindAnimation(animationName);
  if (!animation) {
    Log::Warning("Skeleton \"" + data_->name + "\" has no animation named \"" + std::string(animationName) + "\"");
    return nullptr;
  }
  return queue(trackIndex, makeEntry(trackIndex, animation, loop), delay);
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int trackIndex, float mixDuration, float delay) {
  auto e = makeEntry(trackIndex, nullptr, false);
  e->mixDuration = mixDuration;
  return queue(trackIndex, e, delay);
}

void AnimationState::ClearTrack(int trackIndex) {
  auto it = tracks_.find(trackIndex);
  if (it == tracks_.end()) return;
  if (it->second) it->second->ended = true;
  tracks_.erase(it);
}

void AnimationState::ClearTracks() {
  for (auto& [index, entry] : tracks_) {
    if (entry) entry->ended = true;
  }
  tracks_.clear();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
  auto it = tracks_.find(trackIndex);
  return it == tracks_.end() ? nullptr : it->second;
}

bool AnimationState::IsTrackAtRest(int trackIndex) const {
  auto it = tracks_.find(trackIndex);
  if (it == tracks_.end() || !it->second) return true;
  const TrackEntry* entry = it->second.get();
  if (entry->next) return false;
  // An empty current entry is not enough: a real animation still fading out further down the chain
  // shows.
  for (; entry; entry = entry->mixingFrom.get()) {
    if (!entry->isEmptyAnimation()) return false;
  }
  return true;
}

std::vector<int> AnimationState::trackIndices() const {
  std::vector<int> out;
  for (const auto& [index, entry] : tracks_) {
    if (entry) out.push_back(index);
  }
  return out;
}

void AnimationState::collect(const std::shared_ptr<TrackEntry>& entry, float from, float to, std::vector<Pending>& out) const {
  if (!entry->animation || !(to > from)) return;
  const AnimationData& a = *entry->animation;
  const float d = a.duration;
  // Added straight to out, then put in time order where they lie.
  std::vector<Pending>& found = out;
  const std::size_t firstFound = out.size();
  auto event = [&](const AnimationData::EventKey& key, float at) {
    const SkeletonEventData& ed = data_->events[static_cast<std::size_t>(key.event)];
    Pending p;
    p.entry = entry;
    p.event = {ed.name, ed.intValue, ed.floatValue, ed.stringValue, key.time};
    p.at = at;
    found.push_back(std::move(p));
  };
  auto complete = [&](float at) {
    Pending p;
    p.entry = entry;
    p.complete = true;
    p.at = at;
    found.push_back(std::move(p));
  };
  if (entry->loop && d > 0.0f) {
    // Track time keeps growing over the loops, so cycle k covers k * d to (k + 1) * d. With d = 1,
    // going from 0.9 to 2.1 visits cycles 0 to 2: completions fall at 1 and 2, and a key at 0.5
    // fires once, at 1.5.
    const int first = static_cast<int>(std::floor(std::max(0.0f, from) / d));
    const int last = std::min(static_cast<int>(std::floor(to / d)), first + k_MaxCyclesPerUpdate);
    for (int k = first; k <= last; ++k) {
      const float base = static_cast<float>(k) * d;
      for (const auto& key : a.events) {
        const float at = base + key.time;
        if (from <= at && at < to) event(key, at);
      }
      const float end = base + d;
      // Completions take the window open at its start and closed at its end, the reverse of
      // events, so reaching the end exactly completes in that update.
      if (from < end && end <= to) complete(end);
    }
  } else {
    for (const auto& key : a.events) {
      if (from <= key.time && key.time < to) event(key, key.time);
    }
    if (d > 0.0f ? (from < d && d <= to) : (from <= 0.0f && to > 0.0f)) complete(d);
  }
  // An insertion sort: stable, and with no buffer of its own (a few keys at most).
  for (std::size_t i = firstFound + 1; i < out.size(); ++i) {
    // Equal times stay as found, so an event at the very end comes before its completion.
    for (std::size_t j = i; j > firstFound && out[j].at < out[j - 1].at; --j) std::swap(out[j], out[j - 1]);
  }
}

void AnimationState::Update(float deltaTime) {
  const float delta = deltaTime * timeScale;
  // The lists keep their room; an update begun by a listener of this one has lists of its own.
  std::vector<Pending> ownPending;
  std::vector<int> ownCleared;
  const bool nested = updating_;
  // A nested update clearing the shared list would pull it from under the loop that is calling the
  // listeners.
  std::vector<Pending>& pending = nested ? ownPending : pending_;
  std::vector<int>& cleared = nested ? ownCleared : cleared_;
  pending.clear();
  cleared.clear();
  updating_ = true;
  struct Updating {
    bool& flag;
    bool was;
    ~Updating() { flag = was; }
  } updating{updating_, nested};
  for (auto& [index, slot] : tracks_) {
    if (!slot) continue;
    std::shared_ptr<TrackEntry> current = slot;

    // The entries it fades from keep playing until the fade is over.
    TrackEntry* to = current.get();
    to->mixTime += delta;
    while (to->mixingFrom) {
      // A finished fade hides all that is older, so the rest of the chain goes with it.
      if (to->mixTime >= to->mixDuration) {
        to->mixingFrom->ended = true;
        to->mixingFrom.reset();
        break;
      }
      TrackEntry* fading = to->mixingFrom.get();
      fading->trackTime += delta * fading->timeScale;
      // Entries play silently while they fade: their time is not passed to collect.
      fading->lastTime = fading->trackTime;
      fading->mixTime += delta;
      to = fading;
    }

    current->trackTime += delta * current->timeScale;
    collect(current, current->lastTime, current->trackTime, pending);
    current->lastTime = current->trackTime;

    if (current->next && current->trackTime >= current->next->delay) {
      std::shared_ptr<TrackEntry> next = current->next;
      // The overshoot goes to the next entry: with a delay of 1.5 and the track time at 1.6, it
      // starts 0.1 in at normal speed, and collect covers that stretch too.
      const float leftover = current->trackTime - next->delay;
      current->next.reset();
      current->ended = true;
      next->mixingFrom = current;
      next->trackTime = leftover * next->timeScale;
      next->mixTime = leftover;
      collect(next, 0.0f, next->trackTime, pending);
      next->lastTime = next->trackTime;
      slot = next;
      current = next;
    }
    // Noted rather than cleared, since erasing from the map here would break the loop over it.
    if (current->isEmptyAnimation() && !current->next && current->mixTime >= current->mixDuration) cleared.push_back(index);
  }
  for (int index : cleared) ClearTrack(index);
  // Each pending item shares ownership of its entry, so a listener that clears or replaces the
  // track cannot free the one it was given.
  for (auto& p : pending) {
    if (p.complete) Complete.Invoke(*p.entry);
    else Event.Invoke(*p.entry, p.event);
  }
  pending.clear();  // lets the entries go
}

SkeletonPose& AnimationState::scratchPose(std::size_t level) const {
  // A deque keeps the poses already handed out in place as it grows.
  while (scratch_.size() <= level) scratch_.emplace_back();
  return scratch_[level];
}

void AnimationState::poseInto(const TrackEntry& entry, const SkeletonPose& below, const SkeletonPose& setup,
                              std::size_t level, SkeletonPose& out) const {
  out = below;
  if (entry.animation) entry.animation->Apply(out, setup, entry.animationTime());
  if (entry.mixingFrom && entry.mixDuration > 0.0f && entry.mixTime < entry.mixDuration) {
    const TrackEntry& fading = *entry.mixingFrom;
    SkeletonPose& from = scratchPose(level);
    // The older pose is built over the same below, with temporaries from level + 1 so that from is
    // left alone. They are done with on return, so level + 1 can serve again as blended.
    poseInto(fading, below, setup, level + 1, from);
    SkeletonPose& blended = scratchPose(level + 1);
    if (fading.alpha < 1.0f) {
      SkeletonPose::Lerp(below, from, std::max(0.0f, fading.alpha), blended);
      std::swap(from, blended);
    }
    SkeletonPose::Lerp(from, out, entry.mixTime / entry.mixDuration, blended);
    std::swap(out, blended);
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // The poses are worked out in buffers kept from frame to frame.
  const SkeletonPose& setup = skeleton.setupPose();
  SkeletonPose& pose = scratchPose(0);
  SkeletonPose& next = scratchPose(1);
  SkeletonPose& blended = scratchPose(2);
  // The lowest track goes over the setup pose itself rather than a copy of it.
  const SkeletonPose* below = &setup;
  for (const auto& [index, entry] : tracks_) {
    if (!entry) continue;
    // Scratch poses 0 to 2 are in use here, so the recursion starts at 3. The swaps trade contents
    // while the references stay put, which is why below can point at pose from then on.
    poseInto(*entry, *below, setup, 3, next);
    if (entry->alpha >= 1.0f) {
      std::swap(pose, next);
    } else {
      SkeletonPose::Lerp(*below, next, std::max(0.0f, entry->alpha), blended);
      std::swap(pose, blended);
    }
    below = &pose;
  }
  skeleton.ApplyPose(*below);
  for (const auto& [index, entry] : tracks_) {
    // Attachments are switched, not blended, after the pose and lowest track first: the highest
    // track with a key in force wins the slot, whatever its alpha. Fading entries set none.
    if (entry && entry->animation) entry->animation->ApplyAttachments(skeleton, entry->animationTime());
  }
}

}  // namespace engine
