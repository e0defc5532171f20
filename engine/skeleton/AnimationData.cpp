/*
 * Samples keyed timelines at a given time and writes the results to a pose or to a skeleton's
 * slots. KeyAt finds the key in force, Between says how far to go towards the next one, and the
 * Sample overloads blend the two values. Apply handles what can be blended, while ApplyAttachments
 * switches names on the skeleton itself. Both rely on keys sorted by time.
 */
#include "engine/skeleton/AnimationData.h"

#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Index of the last key at or before time, or -1 when time is before the first key.
template <class Key>
int KeyAt(const std::vector<Key>& keys, float time) {
  // The scan stops at the first later key, so of several keys at one time the last wins.
  int found = -1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time <= time) found = static_cast<int>(i);
    else break;
  }
  return found;
}

// The fraction of the way from key i to key i + 1, or -1 to hold key i.
template <class Key>
float Between(const std::vector<Key>& keys, int i, float time) {
  const auto next = static_cast<std::size_t>(i) + 1;
  if (next >= keys.size() || keys[static_cast<std::size_t>(i)].stepped) return -1.0f;
  const float span = keys[next].time - keys[static_cast<std::size_t>(i)].time;
  if (span <= 0.0f) return 1.0f;
  return (time - keys[static_cast<std::size_t>(i)].time) / span;
}

// The keys must not be empty, since front() is read for a time before the first key; Apply checks.
// With keys of 10 at 1 s and 20 at 3 s, time 1.5 gives 10 + 10 * 0.25 = 12.5.
float Sample(const std::vector<AnimationData::FloatKey>& keys, float time) {
  int i = KeyAt(keys, time);
  if (i < 0) return keys.front().value;
  const float f = Between(keys, i, time);
  const float a = keys[static_cast<std::size_t>(i)].value;
  if (f < 0.0f) return a;
  return a + (keys[static_cast<std::size_t>(i) + 1].value - a) * f;
}

Vector2 Sample(const std::vector<AnimationData::Vector2Key>& keys, float time) {
  int i = KeyAt(keys, time);
  if (i < 0) return keys.front().value;
  const float f = Between(keys, i, time);
  const Vector2 a = keys[static_cast<std::size_t>(i)].value;
  if (f < 0.0f) return a;
  const Vector2 b = keys[static_cast<std::size_t>(i) + 1].value;
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

Color Sample(const std::vector<AnimationData::ColorKey>& keys, float time) {
  int i = KeyAt(keys, time);
  if (i < 0) return keys.front().value;
  const float f = Between(keys, i, time);
  const Color a = keys[static_cast<std::size_t>(i)].value;
  if (f < 0.0f) return a;
  const Color b = keys[static_cast<std::size_t>(i) + 1].value;
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace

void AnimationData::Apply(SkeletonPose& pose, const SkeletonPose& setup, float time) const {
  for (const BoneTimeline& t : bones) {
    // A negative index turns into a huge one here, so the same bounds check skips it.
    const auto b = static_cast<std::size_t>(t.bone);
    if (b >= pose.bones.size() || b >= setup.bones.size()) continue;
    SkeletonPose::BoneLocal& out = pose.bones[b];
    const SkeletonPose::BoneLocal& base = setup.bones[b];
    // Angles are blended as plain numbers: 350 to 10 turns back through 180, not on through 360.
    // Properties without keys keep what pose already held.
    if (!t.rotate.empty()) out.rotation = base.rotation + Sample(t.rotate, time);
    if (!t.translate.empty()) {
      const Vector2 v = Sample(t.translate, time);
      out.x = base.x + v.x;
      out.y = base.y + v.y;
    }
    if (!t.scale.empty()) {
      const Vector2 v = Sample(t.scale, time);
      out.scaleX = base.scaleX * v.x;
      out.scaleY = base.scaleY * v.y;
    }
  }
  for (const SlotTimeline& t : slots) {
    const auto s = static_cast<std::size_t>(t.slot);
    if (s >= pose.slotColors.size() || t.color.empty()) continue;
    // Colours replace the slot's colour; the setup pose has no part in them.
    pose.slotColors[s] = Sample(t.color, time);
  }
}

void AnimationData::ApplyAttachments(Skeleton& skeleton, float time) const {
  for (const SlotTimeline& t : slots) {
    if (t.attachment.empty()) continue;
    const int i = KeyAt(t.attachment, time);
    // Before its first key the timeline leaves the slot's attachment as it is.
    if (i < 0) continue;
    const std::string& wanted = t.attachment[static_cast<std::size_t>(i)].name;
    const auto s = static_cast<std::size_t>(t.slot);
    if (s < skeleton.slots().size() && skeleton.slots()[s].attachmentName() != wanted) skeleton.SetAttachment(t.slot, wanted);
  }
}

}  // namespace engine
