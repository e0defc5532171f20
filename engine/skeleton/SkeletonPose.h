#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

// The animated values of a skeleton: each bone's local transform and each slot's colour.
struct SkeletonPose {
  struct BoneLocal {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
  };
  std::vector<BoneLocal> bones;
  std::vector<Color> slotColors;

  // from blended towards to by alpha 0..1 (rotations the short way round).
  static SkeletonPose Lerp(const SkeletonPose& from, const SkeletonPose& to, float alpha);
  // The same into out, reusing its room; out must be neither from nor to.
  static void Lerp(const SkeletonPose& from, const SkeletonPose& to, float alpha, SkeletonPose& out);
};

}  // namespace engine
