/*
 * Reads a track entry's name, duration and position from its animation, with fixed answers when it
 * has none.
 */
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/AnimationData.h"

namespace engine {

const std::string& TrackEntry::animationName() const {
  static const std::string k_empty = "<empty>";
  return animation ? animation->name : k_empty;
}

float TrackEntry::animationDuration() const { return animation ? animation->duration : 0.0f; }

float TrackEntry::animationTime() const {
  const float d = animationDuration();
  if (d <= 0.0f || trackTime <= 0.0f) return 0.0f;
  // With duration 2, track time 5 gives 1 here and 2 when not looping.
  if (loop) return std::fmod(trackTime, d);
  return std::min(trackTime, d);
}

}  // namespace engine
