#include "engine/skeleton/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/TransformChain.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderContext.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonRenderer);

namespace {

constexpr int k_CircleSides = 24;
constexpr int k_CornerSteps = 4;

// The unit directions of a circle's sides and of a rounded corner's steps, the same for every
// attachment, so that the outlines walked every frame need no trigonometry of their own.
struct OutlineTables {
  Vector2 circle[k_CircleSides];
  Vector2 corner[4][k_CornerSteps + 1];
  OutlineTables() {
    for (int i = 0; i < k_CircleSides; ++i) {
      const float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(k_CircleSides);
      circle[i] = Vector2{Mathf::Cos(t), Mathf::Sin(t)};
    }
    for (int c = 0; c < 4; ++c) {
      const float start = -Mathf::PI / 2.0f + static_cast<float>(c) * Mathf::PI / 2.0f;
      for (int i = 0; i <= k_CornerSteps; ++i) {
        const float t = start + (Mathf::PI / 2.0f) * static_cast<float>(i) / static_cast<float>(k_CornerSteps);
        corner[c][i] = Vector2{Mathf::Cos(t), Mathf::Sin(t)};
      }
    }
  }
};

const OutlineTables& Tables() {
  static const OutlineTables tables;
  return tables;
}

// The attachment's shape in its own space, counter-clockwise, one point at a time.
template <class Visit>
void ForEachLocalPoint(const SkeletonAttachment& a, Visit&& visit) {
  const Vector2 half{a.width * 0.5f, a.height * 0.5f};
  switch (a.type) {
    case SkeletonAttachment::Type::Rectangle:
      visit(Vector2{-half.x, -half.y});
      visit(Vector2{half.x, -half.y});
      visit(Vector2{half.x, half.y});
      visit(Vector2{-half.x, half.y});
      break;
    case SkeletonAttachment::Type::RoundedRectangle: {
      const float r = std::clamp(a.radius, 0.0f, std::min(std::fabs(half.x), std::fabs(half.y)));
      const Vector2 centres[4] = {{half.x - r, -half.y + r}, {half.x - r, half.y - r}, {-half.x + r, half.y - r}, {-half.x + r, -half.y + r}};
      const OutlineTables& tables = Tables();
      for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= k_CornerSteps; ++i) visit(centres[corner] + tables.corner[corner][i] * r);
      }
      break;
    }
    case SkeletonAttachment::Type::Circle:
      for (const Vector2& direction : Tables().circle) visit(direction * a.radius);
      break;
    case SkeletonAttachment::Type::Polygon:
      for (const Vector2& p : a.vertices) visit(p);
      break;
    case SkeletonAttachment::Type::Sprite:
    case SkeletonAttachment::Type::BoundingBox:
      break;
  }
}

// The slot's attachment outline in world space, one point at a time, through the skeleton
// object's transform chain taken once for all its slots.
template <class Visit>
void ForEachWorldPoint(const SkeletonAnimation& skeleton, const TransformChain& toWorld, int slotIndex, Visit&& visit) {
  const Skeleton* s = skeleton.skeleton();
  if (!s || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= s->slots().size()) return;
  const Slot& slot = s->slots()[static_cast<std::size_t>(slotIndex)];
  const SkeletonAttachment* a = slot.attachment();
  if (!a) return;
  const float r = a->rotation * Mathf::Deg2Rad;
  const float c = Mathf::Cos(r);
  const float sn = Mathf::Sin(r);
  ForEachLocalPoint(*a, [&](Vector2 p) {
    const Vector2 inBone{a->x + p.x * c - p.y * sn, a->y + p.x * sn + p.y * c};
    visit(toWorld.TransformPoint(Vector3(slot.bone().LocalToWorld(inBone))).xy());
  });
}

// How far from the attachment's own origin any point of its outline lies, at most; negative
// for what has no outline.
float Reach(const SkeletonAttachment& a) {
  const float hx = std::fabs(a.width * 0.5f);
  const float hy = std::fabs(a.height * 0.5f);
  switch (a.type) {
    case SkeletonAttachment::Type::Rectangle:
      return std::sqrt(hx * hx + hy * hy);
    case SkeletonAttachment::Type::RoundedRectangle: {
      // Corner centres lie within the radius of the half extents, their points within it again.
      const float r = std::clamp(a.radius, 0.0f, std::min(hx, hy));
      return std::sqrt((hx + 2.0f * r) * (hx + 2.0f * r) + (hy + 2.0f * r) * (hy + 2.0f * r));
    }
    case SkeletonAttachment::Type::Circle:
      return std::fabs(a.radius);
    case SkeletonAttachment::Type::Polygon: {
      float most = 0.0f;
      for (const Vector2& p : a.vertices) most = std::max(most, p.x * p.x + p.y * p.y);
      return std::sqrt(most);
    }
    case SkeletonAttachment::Type::Sprite:
    case SkeletonAttachment::Type::BoundingBox:
      break;
  }
  return -1.0f;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void SkeletonRenderer::Fields(FieldIO& io) {
  Renderer::Fields(io);
  io.Field("color", color);
}

std::vector<Vector2> SkeletonRenderer::WorldOutline(const SkeletonAnimation& skeleton, int slotIndex) const {
  std::vector<Vector2> out;
  const TransformChain toWorld(skeleton.transform());
  ForEachWorldPoint(skeleton, toWorld, slotIndex, [&](Vector2 p) { out.push_back(p); });
  return out;
}

Rect SkeletonRenderer::worldBounds() const {
  const auto* skeleton = GetComponent<SkeletonAnimation>();
  if (!skeleton || !skeleton->skeleton()) return {};
  // Walked in place rather than built: every skeleton is culled every frame.
  bool any = false;
  Vector2 lo{}, hi{};
  const TransformChain toWorld(skeleton->transform());
  for (std::size_t i = 0; i < skeleton->skeleton()->slots().size(); ++i) {
    ForEachWorldPoint(*skeleton, toWorld, static_cast<int>(i), [&](Vector2 p) {
      if (!any) {
        lo = hi = p;
        any = true;
      }
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    });
  }
  return any ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
}

bool SkeletonRenderer::outerBounds(const SkeletonAnimation& skeleton, Rect& out) const {
  bool any = false;
  Vector2 lo{}, hi{};
  for (const Slot& slot : skeleton.skeleton()->slots()) {
    const SkeletonAttachment* a = slot.attachment();
    if (!a) continue;
    const float reach = Reach(*a);
    if (reach < 0.0f) continue;
    const Bone& bone = slot.bone();
    const Vector2 centre = bone.LocalToWorld(Vector2{a->x, a->y});
    const float r = reach * bone.MaxStretch();
    if (!any) {
      lo = hi = centre;
      any = true;
    }
    lo = {std::min(lo.x, centre.x - r), std::min(lo.y, centre.y - r)};
    hi = {std::max(hi.x, centre.x + r), std::max(hi.y, centre.y + r)};
  }
  if (!any) return false;
  // The box's corners through the object's chain: the outlines' points go through the same
  // affine steps, so they stay inside the box the corners span.
  const TransformChain toWorld(skeleton.transform());
  const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  Vector2 wlo{}, whi{};
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = toWorld.TransformPoint(Vector3(corners[i])).xy();
    wlo = i == 0 ? p : Vector2{std::min(wlo.x, p.x), std::min(wlo.y, p.y)};
    whi = i == 0 ? p : Vector2{std::max(whi.x, p.x), std::max(whi.y, p.y)};
  }
  // Room for the rounding of the points' own, longer route.
  const float margin = 1e-3f * (1.0f + std::max({std::fabs(wlo.x), std::fabs(wlo.y), std::fabs(whi.x),
                                                 std::fabs(whi.y), whi.x - wlo.x, whi.y - wlo.y}));
  out = {wlo.x - margin, wlo.y - margin, whi.x - wlo.x + 2.0f * margin, whi.y - wlo.y + 2.0f * margin};
  return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.width) && std::isfinite(out.height);
}

bool SkeletonRenderer::VisibleIn(const Rect& view) const {
  const auto* skeleton = GetComponent<SkeletonAnimation>();
  if (!skeleton || !skeleton->skeleton()) return false;
  // Every skeleton is culled every frame and most are off screen: a box that misses the view
  // settles it without the outlines.
  Rect outer;
  if (outerBounds(*skeleton, outer)) {
    if (!Overlaps(outer, view)) return false;
    // Wholly inside the view, the outlines are seen unless they shrink to a single point.
    if (view.x <= outer.x && outer.x + outer.width <= view.x + view.width && view.y <= outer.y &&
        outer.y + outer.height <= view.y + view.height) {
      const Extent extent = extentOf(*skeleton);
      if (extent != Extent::Unknown) return extent == Extent::Some;
    }
  }
  return Renderer::VisibleIn(view);
}

SkeletonRenderer::Extent SkeletonRenderer::extentOf(const SkeletonAnimation& skeleton) const {
  // The first two points that differ settle it, as the bounds would; a point that is not a
  // number leaves it to the bounds themselves.
  const TransformChain toWorld(skeleton.transform());
  bool any = false, finite = true, apart = false;
  Vector2 first{};
  const std::size_t count = skeleton.skeleton()->slots().size();
  for (std::size_t i = 0; i < count && finite && !apart; ++i) {
    ForEachWorldPoint(skeleton, toWorld, static_cast<int>(i), [&](Vector2 p) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) finite = false;
      if (!any) {
        first = p;
        any = true;
      } else if (p.x != first.x || p.y != first.y) {
        apart = true;
      }
    });
  }
  if (!finite) return Extent::Unknown;
  return apart ? Extent::Some : Extent::None;
}

void SkeletonRenderer::Submit(RenderContext& context) {
  const auto* skeleton = GetComponent<SkeletonAnimation>();
  if (!skeleton || !skeleton->skeleton()) return;
  DrawCommand& command = context.Begin(*this, DrawCommand::Kind::Shape);
  command.color = RenderContext::FinalColor(color, material());
  const auto& slots = skeleton->skeleton()->slots();
  const TransformChain toWorld(skeleton->transform());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const SkeletonAttachment* a = slots[i].attachment();
    if (!a) continue;
    if (a->type == SkeletonAttachment::Type::Sprite && !warnedSprite_) {
      warnedSprite_ = true;
      Log::Warning("SkeletonRenderer draws vector shapes only; sprite attachment \"" + a->name + "\" is skipped", this);
    }
    const Color tint = RenderContext::FinalColor(Multiply(Multiply(color, slots[i].color), a->color), material());
    outline_.clear();
    ForEachWorldPoint(*skeleton, toWorld, static_cast<int>(i), [&](Vector2 p) { outline_.push_back(p); });
    context.AddFan(command, nullptr, outline_, tint);
  }
}

}  // namespace engine
