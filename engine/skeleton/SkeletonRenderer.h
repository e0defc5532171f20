#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkeletonAnimation;
struct SkeletonAttachment;

// Draws the vector-shape attachments of the SkeletonAnimation on its object, slot by slot in the
// data's draw order, on the renderer's sorting layer and order. Colour is the renderer's tint
// times the slot's colour times the attachment's, then the material's effects.
class SkeletonRenderer : public Renderer {
 public:
  Color color{};

  void Fields(FieldIO& io) override;
  Rect worldBounds() const override;
  bool VisibleIn(const Rect& view) const override;
  void Submit(RenderContext& context) override;

  // The attachment's outline in world space; empty for what is not drawn (bounding boxes, sprites).
  std::vector<Vector2> WorldOutline(const SkeletonAnimation& skeleton, int slotIndex) const;

 private:
  // A box around every outline, made from each attachment's reach without walking its points;
  // false when there is nothing to bound or the box is not finite.
  bool outerBounds(const SkeletonAnimation& skeleton, Rect& out) const;
  // Whether the outlines cover more than one point.
  enum class Extent { None, Some, Unknown };
  Extent extentOf(const SkeletonAnimation& skeleton) const;
  bool warnedSprite_ = false;
  std::vector<Vector2> outline_;  // reused by each drawn slot
};

}  // namespace engine
