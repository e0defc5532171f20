#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

// A skeleton on a scene object: loads its data from content, plays its animation state each
// frame (on scaled time unless asked otherwise), and poses the skeleton. The object's transform places the skeleton's
// space in the scene (a negative x scale flips it).
//
// Each frame: tracks advance (events and completions fire), the pose is applied, UpdateLocal
// runs (bones may be set locally), world transforms are computed, then UpdateWorld runs: a
// listener may set bones' world position or rotation and call skeleton().UpdateWorldTransform()
// so their children follow, then read the results.
class SkeletonAnimation : public Component {
 public:
  std::string skeletonDataFile;  // path inside content, e.g. "skeletons/test-figure.json"
  std::string initialSkinName = "default";
  std::string animationName;     // played on track 0 when created, if set
  bool loop = true;
  float timeScale = 1.0f;
  bool useUnscaledTime = false;  // menus animate while the game is paused

  Event<SkeletonAnimation&> UpdateLocal;
  Event<SkeletonAnimation&> UpdateWorld;

  void Fields(FieldIO& io) override;
  void Awake() override;
  void Update() override;

  // Loads skeletonDataFile (logging what went wrong); false when there is no usable data.
  bool Initialize();
  // Uses given data (tests, tools), replacing any skeleton there was.
  bool Initialize(std::shared_ptr<const SkeletonData> data);
  bool valid() const { return skeleton_ != nullptr; }

  // None until initialised.
  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() const { return state_.get(); }

  // Advances and poses now by deltaTime seconds (the frame update calls it with the scaled frame time).
  void UpdateAnimation(float deltaTime);

  bool SetSkin(std::string_view skinName);
  Bone* FindBone(std::string_view boneName) const;
  Slot* FindSlot(std::string_view slotName) const;
  // Skeleton space to the scene and back.
  Vector3 SkeletonToWorld(Vector2 skeletonPoint) const;
  Vector2 WorldToSkeleton(Vector3 worldPoint) const;
  Vector3 BoneWorldPosition(const Bone& bone) const;
  float BoneWorldRotation(const Bone& bone) const;

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};

}  // namespace engine
