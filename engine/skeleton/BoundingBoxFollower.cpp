/*
 * Turns the bounding box that a slot shows at the moment into a world-space polygon. Nothing is
 * cached: each call finds the slot and its attachment again, so a caller asks anew once the pose
 * has changed.
 */
#include "engine/skeleton/BoundingBoxFollower.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/math/Mathf.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoundingBoxFollower);

void BoundingBoxFollower::Fields(FieldIO& io) {
  io.Field("skeletonAnimation", skeletonAnimation);
  io.Field("slotName", slotName);
}

const SkeletonAttachment* BoundingBoxFollower::currentBoundingBox() const {
  SkeletonAnimation* skeleton = skeletonAnimation.get();
  Slot* slot = skeleton ? skeleton->FindSlot(slotName) : nullptr;
  const SkeletonAttachment* a = slot ? slot->attachment() : nullptr;
  return a && a->type == SkeletonAttachment::Type::BoundingBox ? a : nullptr;
}

bool BoundingBoxFollower::CurrentPolygon(std::vector<Vector2>& worldPoints) const {
  worldPoints.clear();
  const SkeletonAttachment* box = currentBoundingBox();
  if (!box) return false;
  SkeletonAnimation* skeleton = skeletonAnimation.get();
  // No null checks are needed here: a box was found, so the same skeleton and slot lookups have
  // just succeeded.
  const Bone& bone = skeleton->FindSlot(slotName)->bone();
  const float r = box->rotation * Mathf::Deg2Rad;
  const float c = Mathf::Cos(r);
  const float s = Mathf::Sin(r);
  for (const Vector2& v : box->vertices) {
    // Rotates first, then offsets: with x 2, y 0 and rotation 90, vertex (1, 0) lands on (2, 1) in
    // the bone's space.
    const Vector2 inBone{box->x + v.x * c - v.y * s, box->y + v.x * s + v.y * c};
    worldPoints.push_back(skeleton->SkeletonToWorld(bone.LocalToWorld(inBone)).xy());
  }
  return true;
}

}  // namespace engine
