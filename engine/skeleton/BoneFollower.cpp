/*
 * Looks the bone up by name on every LateUpdate, so no Bone pointer is kept that a re-initialised
 * skeleton would leave dangling, then copies the bone's scene position, and its rotation if
 * wanted, to the object's transform.
 */
#include "engine/skeleton/BoneFollower.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoneFollower);

void BoneFollower::Fields(FieldIO& io) {
  io.Field("skeletonAnimation", skeletonAnimation);
  io.Field("boneName", boneName);
  io.Field("followBoneRotation", followBoneRotation);
}

void BoneFollower::LateUpdate() { Follow(); }

bool BoneFollower::Follow() {
  SkeletonAnimation* skeleton = skeletonAnimation.get();
  Bone* bone = skeleton ? skeleton->FindBone(boneName) : nullptr;
  if (!bone) {
    if (!warned_) Log::Warning("BoneFollower has no skeleton or no bone named \"" + boneName + "\"", this);
    warned_ = true;
    return false;
  }
  const Vector3 at = skeleton->BoneWorldPosition(*bone);
  // The object keeps its own z, so following a bone does not change its depth in the scene.
  transform().SetPosition({at.x, at.y, transform().position().z});
  if (followBoneRotation) transform().SetRotation(skeleton->BoneWorldRotation(*bone));
  return true;
}

}  // namespace engine
