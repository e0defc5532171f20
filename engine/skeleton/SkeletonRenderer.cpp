#include "engine/skeleton/SkeletonRenderer.h"

#include <algorithm>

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
