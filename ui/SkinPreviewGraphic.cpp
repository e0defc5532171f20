/*
 * Turns the posed skeleton into flat coloured triangles, going through the slots in list order.
 * Each outline comes in world space, is taken back to skeleton space and then scaled into the
 * rectangle.
 */
#include "ui/SkinPreviewGraphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAttachment.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/skeleton/Slot.h"
#include "engine/ui/RectTransform.h"

namespace {
engine::Color times(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void SkinPreviewGraphic::Fields(engine::FieldIO& io) {
  engine::Graphic::Fields(io);
  io.Field("unitsToCanvas", unitsToCanvas);
  io.Field("bottomMargin", bottomMargin);
}

bool SkinPreviewGraphic::FillMesh(std::vector<MeshVertex>& triangles) const {
  // Drawn as nothing rather than as a blank rectangle while there is no skeleton.
  const auto* animation = GetComponent<engine::SkeletonAnimation>();
  const auto* renderer = GetComponent<engine::SkeletonRenderer>();
  const auto* rect = GetComponent<engine::RectTransform>();
  if (!animation || !animation->skeleton() || !renderer || !rect) return true;
  const engine::Rect area = rect->rect();
  // A rectangle at x -150, y -200 with width 300 and a margin of 20 puts the origin at (0, -180).
  const engine::Vector2 origin{area.x + area.width * 0.5f, area.y + bottomMargin};
  const auto& slots = animation->skeleton()->slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const engine::SkeletonAttachment* attachment = slots[i].attachment();
    if (!attachment) continue;
    const std::vector<engine::Vector2> outline = renderer->WorldOutline(*animation, static_cast<int>(i));
    // Fewer than three corners enclose no area, and the reads of corners 0 and 1 below rely on
    // this check.
    if (outline.size() < 3) continue;
    const engine::Color shade = times(times(renderer->color, slots[i].color), attachment->color);
    auto place = [&](engine::Vector2 world) {
      const engine::Vector2 local = animation->WorldToSkeleton({world.x, world.y, 0.0f});
      // At 100 canvas units per unit, the skeleton point (0.5, 2) lands 50 right of the origin and
      // 200 above it.
      return MeshVertex{{origin.x + local.x * unitsToCanvas, origin.y + local.y * unitsToCanvas}, shade};
    };
    const MeshVertex first = place(outline[0]);
    MeshVertex previous = place(outline[1]);
    // A fan around the first corner: four corners give the triangles 0-1-2 and 0-2-3, so n corners
    // give n - 2.
    for (std::size_t k = 2; k < outline.size(); ++k) {
      const MeshVertex next = place(outline[k]);
      triangles.insert(triangles.end(), {first, previous, next});
      previous = next;
    }
  }
  return true;
}

ENGINE_REGISTER_COMPONENT_DERIVED(SkinPreviewGraphic, Graphic);
