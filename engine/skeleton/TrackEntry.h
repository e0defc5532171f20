#pragma once

#include <memory>
#include <string>

namespace engine {

struct AnimationData;

// One animation playing (or queued) on a track. Held as a shared record, so a holder may keep it
// after it ends; it then just stops changing.
struct TrackEntry {
  int trackIndex = 0;
  const AnimationData* animation = nullptr;  // none for an empty animation
  bool loop = false;
  float timeScale = 1.0f;
  // Seconds since the entry started (scaled by its timeScale); may be set to pose by time.
  float trackTime = 0.0f;
  float alpha = 1.0f;         // how much this track's pose shows over the tracks below it
  float mixDuration = 0.0f;   // crossfade from the entry it replaced
  float mixTime = 0.0f;
  float delay = 0.0f;         // queued: starts when the entry before reaches this track time
  std::shared_ptr<TrackEntry> mixingFrom;
  std::shared_ptr<TrackEntry> next;

  bool isEmptyAnimation() const { return animation == nullptr; }
  const std::string& animationName() const;
  float animationDuration() const;
  // The time inside the animation: wrapped when looping, held at the end otherwise.
  float animationTime() const;

  // Engine-internal: the track time events and completions were last checked up to.
  float lastTime = 0.0f;
  bool ended = false;
};

}  // namespace engine
