#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/skeleton/SkeletonBoneData.h"

namespace engine {

class Skeleton;

// A bone of a running skeleton: its local pose and the world transform computed from it, in the
// skeleton's space (the owning object's transform places that space in the scene).
class Bone {
 public:
  Bone(const SkeletonBoneData& data, int index, Bone* parent) : data_(&data), index_(index), parent_(parent) {}

  const SkeletonBoneData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  int index() const { return index_; }
  Bone* parent() const { return parent_; }

  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;

  void SetToSetupPose();
  // From the parent's world transform (which must be current) and the local pose.
  void UpdateWorldTransform();

  Vector2 worldPosition() const { return {worldX_, worldY_}; }
  float worldRotation() const;  // degrees
  float worldScaleX() const;
  float worldScaleY() const;
  // Skeleton-space point to and from this bone's space.
  Vector2 LocalToWorld(Vector2 local) const;
  Vector2 WorldToLocal(Vector2 world) const;
  // No length in this bone's space comes out longer than this many times itself in skeleton
  // space (a bound on the bone's stretch, for culling, not its exact scale).
  float MaxStretch() const;
  // Set the local pose so the bone lands at a skeleton-space position or world rotation. Call
  // Skeleton::UpdateWorldTransform afterwards so children follow.
  void SetWorldPosition(Vector2 world);
  void SetWorldRotation(float degrees);

 private:
  const SkeletonBoneData* data_;
  int index_;
  Bone* parent_;
  float a_ = 1.0f;
  float b_ = 0.0f;
  float c_ = 0.0f;
  float d_ = 1.0f;
  float worldX_ = 0.0f;
  float worldY_ = 0.0f;
  // The cosine and sine of the rotation whose bits are trigRotationBits_: most bones keep their
  // angle from frame to frame, and the double-precision sine and cosine are the dearest part of
  // the update. Keyed by bits, not value, so -0 and +0 (whose sines differ) never share them.
  std::uint32_t trigRotationBits_ = 0;  // +0 degrees
  float cosine_ = 1.0f;
  float sine_ = 0.0f;
};

}  // namespace engine
