#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/skeleton/SkeletonPose.h"

namespace engine {

class Skeleton;

// One animation: keyed bone rotation, translation and scale, slot attachment and colour, and
// named events. Bone keys are relative to the setup pose: rotation and translation are added
// to it, scale multiplies it. Between keys values change linearly unless the earlier key is
// stepped; before the first key the first holds, after the last the last.
struct AnimationData {
  struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
    bool stepped = false;
  };
  struct Vector2Key {
    float time = 0.0f;
    Vector2 value{};
    bool stepped = false;
  };
  struct ColorKey {
    float time = 0.0f;
    Color value{};
    bool stepped = false;
  };
  struct AttachmentKey {
    float time = 0.0f;
    std::string name;  // empty: no attachment
  };
  struct BoneTimeline {
    int bone = 0;
    std::vector<FloatKey> rotate;
    std::vector<Vector2Key> translate;
    std::vector<Vector2Key> scale;
  };
  struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
  };
  struct EventKey {
    float time = 0.0f;
    int event = 0;  // index into the data's events
  };

  std::string name;
  float duration = 0.0f;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;  // sorted by time

  // Writes the keyed values at time into pose, from the setup pose.
  void Apply(SkeletonPose& pose, const SkeletonPose& setup, float time) const;
  // Sets the keyed slot attachments at time.
  void ApplyAttachments(Skeleton& skeleton, float time) const;
};

}  // namespace engine
