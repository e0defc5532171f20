/*
 * Blends two skeleton poses into a third, value by value, over the bones and slots both of them
 * have. The returning overload goes through the one that fills a given pose, so both follow the
 * same rules. Rotations move along the signed short difference in degrees, the other values along
 * a straight line.
 */
#include "engine/skeleton/SkeletonPose.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Mix(float a, float b, float t) { return a + (b - a) * t; }
// The signed difference b - a taken the short way round, in -180..180.
float AngleDelta(float a, float b) {
  // From 350 to 10 the remainder is -340, which the second correction turns into 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}
}  // namespace

SkeletonPose SkeletonPose::Lerp(const SkeletonPose& from, const SkeletonPose& to, float alpha) {
  SkeletonPose out;
  Lerp(from, to, alpha, out);
  return out;
}

void SkeletonPose::Lerp(const SkeletonPose& from, const SkeletonPose& to, float alpha, SkeletonPose& out) {
  if (alpha <= 0.0f) {
    out = from;
    return;
  }
  if (alpha >= 1.0f) {
    out = to;
    return;
  }
  // The copy sizes out and leaves from's values in bones and slots that to lacks.
  out = from;
  const std::size_t bones = std::min(from.bones.size(), to.bones.size());
  for (std::size_t i = 0; i < bones; ++i) {
    const BoneLocal& a = from.bones[i];
    const BoneLocal& b = to.bones[i];
    BoneLocal& o = out.bones[i];
    o.x = Mix(a.x, b.x, alpha);
    o.y = Mix(a.y, b.y, alpha);
    o.rotation = a.rotation + AngleDelta(a.rotation, b.rotation) * alpha;
    o.scaleX = Mix(a.scaleX, b.scaleX, alpha);
    o.scaleY = Mix(a.scaleY, b.scaleY, alpha);
  }
  const std::size_t slots = std::min(from.slotColors.size(), to.slotColors.size());
  for (std::size_t i = 0; i < slots; ++i) {
    const Color& a = from.slotColors[i];
    const Color& b = to.slotColors[i];
    out.slotColors[i] = {Mix(a.r, b.r, alpha), Mix(a.g, b.g, alpha), Mix(a.b, b.b, alpha), Mix(a.a, b.a, alpha)};
  }
}

}  // namespace engine
