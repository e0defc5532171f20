#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class SkeletonAnimation;
struct SkeletonAttachment;

// Gives the polygon of a slot's current bounding-box attachment in world space, for use as a
// collider outline.
class BoundingBoxFollower : public Component {
 public:
  Ref<SkeletonAnimation> skeletonAnimation;
  std::string slotName;

  void Fields(FieldIO& io) override;

  // The slot's attachment when it is a bounding box, else none.
  const SkeletonAttachment* currentBoundingBox() const;
  // False, leaving points empty, when the slot shows no bounding box now.
  bool CurrentPolygon(std::vector<Vector2>& worldPoints) const;
};

}  // namespace engine
