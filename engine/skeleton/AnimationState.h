#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/KeyedListeners.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonEvent.h"
#include "engine/skeleton/TrackEntry.h"

namespace engine {

class Skeleton;

// Plays animations on numbered tracks (any non-negative number; higher tracks show over lower
// ones). Setting an animation on a busy track crossfades from the old one over the mix
// duration; queued entries start after a delay; an empty animation fades the track out to the
// pose below it (the setup pose on the lowest track) and then clears it.
//
// Events and completions are checked over the track time each update covered, [last, now), so
// each fires once in the update that passes its time, whatever the frame length. They are
// dispatched after every track has advanced, so listeners may change the tracks.
class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  float timeScale = 1.0f;
  float defaultMix = 0.0f;

  // None (with a warning naming it) for an unknown animation.
  std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view animationName, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, std::string_view animationName, bool loop, float delay);
  std::shared_ptr<TrackEntry> SetEmptyAnimation(int trackIndex, float mixDuration);
  // A delay of 0 or less counts back from the end of the entry before it, less the mix.
  std::shared_ptr<TrackEntry> AddEmptyAnimation(int trackIndex, float mixDuration, float delay);
  void ClearTrack(int trackIndex);
  void ClearTracks();
  std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
  // Nothing on the track shows, nor will without a new animation: no entry, or an empty one with
  // nothing queued that fades from empty ones only. Emptying such a track again changes no pose.
  bool IsTrackAtRest(int trackIndex) const;
  std::vector<int> trackIndices() const;

  void Update(float deltaTime);
  // Poses the skeleton: setup pose, then each track over the one below.
  void Apply(Skeleton& skeleton) const;

  // Subscribers by key (idempotent: see KeyedListeners).
  KeyedListeners<TrackEntry&, const SkeletonEvent&> Event;
  KeyedListeners<TrackEntry&> Complete;

 private:
  struct Pending {
    std::shared_ptr<TrackEntry> entry;
    bool complete = false;
    SkeletonEvent event;
    float at = 0.0f;
  };
  std::shared_ptr<TrackEntry> makeEntry(int trackIndex, const AnimationData* animation, bool loop);
  void setCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry);
  std::shared_ptr<TrackEntry> queue(int trackIndex, std::shared_ptr<TrackEntry> entry, float delay);
  void collect(const std::shared_ptr<TrackEntry>& entry, float from, float to, std::vector<Pending>& out) const;
  // The entry's pose over below into out, which must not be below; temporaries are the scratch
  // poses from level on.
  void poseInto(const TrackEntry& entry, const SkeletonPose& below, const SkeletonPose& setup, std::size_t level,
                SkeletonPose& out) const;
  SkeletonPose& scratchPose(std::size_t level) const;

  std::shared_ptr<const SkeletonData> data_;
  std::map<int, std::shared_ptr<TrackEntry>> tracks_;
  mutable std::deque<SkeletonPose> scratch_;
  // Update's lists, kept for their room.
  std::vector<Pending> pending_;
  std::vector<int> cleared_;
  bool updating_ = false;
};

}  // namespace engine
