/*
 * Joins a skeleton and its animation state to a scene object. Initialize builds both from the same
 * data, and Update feeds frame time to UpdateAnimation, which advances the state, applies it and
 * computes world transforms. Until Initialize succeeds, updates do nothing and the lookups by name
 * return null or false. The conversion methods pass points through the object's transform.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/files/Paths.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonAnimation);

void SkeletonAnimation::Fields(FieldIO& io) {
  io.Field("skeletonDataFile", skeletonDataFile);
  io.Field("initialSkinName", initialSkinName);
  io.Field("animationName", animationName);
  io.Field("loop", loop);
  io.Field("timeScale", timeScale);
  io.Field("useUnscaledTime", useUnscaledTime);
}

void SkeletonAnimation::Awake() {
  if (!skeletonDataFile.empty()) Initialize();
}

bool SkeletonAnimation::Initialize() {
  if (skeletonDataFile.empty()) {
    Log::Error("SkeletonAnimation has no skeleton data file", this);
    return false;
  }
  // Load caches by path, so objects that name the same file share one copy of the data.
  auto data = SkeletonData::Load(Paths::ContentFile(skeletonDataFile));
  if (!data) {
    Log::Error("SkeletonAnimation could not load \"" + skeletonDataFile + "\"", this);
    return false;
  }
  return Initialize(std::move(data));
}

bool SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
  // Null data leaves the current skeleton and state in place.
  if (!data) return false;
  // Replaces the old skeleton, so Bone and Slot pointers taken from it are no longer valid.
  skeleton_ = std::make_unique<Skeleton>(data);
  state_ = std::make_unique<AnimationState>(data);
  // A new Skeleton already starts in the data's default skin, so that name needs no lookup.
  if (!initialSkinName.empty() && initialSkinName != "default") skeleton_->SetSkin(initialSkinName);
  if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
  // A step of zero seconds poses the skeleton at once, so bones can be read before the first
  // Update.
  UpdateAnimation(0.0f);
  return true;
}

void SkeletonAnimation::Update() {
  // timeScale multiplies whichever clock is used; at 0 the animation stands still but the pose is
  // still applied each frame.
  UpdateAnimation((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale);
}

void SkeletonAnimation::UpdateAnimation(float deltaTime) {
  if (!skeleton_) return;
  state_->Update(deltaTime);
  if (!skeleton_) return;  // a listener may have re-initialised it
  state_->Apply(*skeleton_);
  // Most skeletons have no pose listeners: an invoke of nobody is skipped.
  if (!UpdateLocal.empty()) UpdateLocal.Invoke(*this);
  skeleton_->UpdateWorldTransform();
  if (!UpdateWorld.empty()) UpdateWorld.Invoke(*this);
}

bool SkeletonAnimation::SetSkin(std::string_view skinName) { return skeleton_ && skeleton_->SetSkin(skinName); }

Bone* SkeletonAnimation::FindBone(std::string_view boneName) const { return skeleton_ ? skeleton_->FindBone(boneName) : nullptr; }

Slot* SkeletonAnimation::FindSlot(std::string_view slotName) const { return skeleton_ ? skeleton_->FindSlot(slotName) : nullptr; }

Vector3 SkeletonAnimation::SkeletonToWorld(Vector2 skeletonPoint) const { return transform().TransformPoint(Vector3(skeletonPoint)); }

Vector2 SkeletonAnimation::WorldToSkeleton(Vector3 worldPoint) const { return transform().InverseTransformPoint(worldPoint).xy(); }

Vector3 SkeletonAnimation::BoneWorldPosition(const Bone& bone) const { return SkeletonToWorld(bone.worldPosition()); }

float SkeletonAnimation::BoneWorldRotation(const Bone& bone) const {
  const Vector3 s = transform().lossyScale();
  // A negative scale on just one axis mirrors the skeleton and so reverses the sense of rotation.
  // With x scale -1 and no object rotation, a bone at 30 degrees points to 150.
  const bool mirrored = (s.x < 0.0f) != (s.y < 0.0f);
  const float r = bone.worldRotation();
  return transform().rotation() + (mirrored ? 180.0f - r : r);
}

}  // namespace engine
