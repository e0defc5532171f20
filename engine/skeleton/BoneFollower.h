#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class SkeletonAnimation;

// Keeps its object on a bone of a skeleton (position, and rotation when asked), after the
// skeleton has posed for the frame; other objects can be parented to it.
class BoneFollower : public Component {
 public:
  Ref<SkeletonAnimation> skeletonAnimation;
  std::string boneName;
  bool followBoneRotation = true;

  void Fields(FieldIO& io) override;
  void LateUpdate() override;
  // Moves onto the bone now; false (with a warning, once) when the skeleton or the bone is missing.
  bool Follow();

 private:
  bool warned_ = false;
};

}  // namespace engine
