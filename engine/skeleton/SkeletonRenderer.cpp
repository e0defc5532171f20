#include "engine/skeleton/SkeletonRenderer.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderContext.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonRenderer);

namespace {

constexpr int k_CircleSides = 24;
constexpr int k_CornerSteps = 4;

// The attachment's shape in its own space, counter-clockwise.
std::vector<Vector2> LocalOutline(const SkeletonAttachment& a) {
  std::vector<Vector2> out;
  const Vector2 half{a.width * 0.5f, a.height * 0.5f};
  switch (a.type) {
    case SkeletonAttachment::Type::Rectangle:
      out = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
      break;
    case SkeletonAttachment::Type::RoundedRectangle: {
      const float r = std::clamp(a.radius, 0.0f, std::min(std::fabs(half.x), std::fabs(half.y)));
      const Vector2 centres[4] = {{half.x - r, -half.y + r}, {half.x - r, half.y - r}, {-half.x + r, half.y - r}, {-half.x + r, -half.y + r}};
      for (int corner = 0; corner < 4; ++corner) {
        const float start = -Mathf::PI / 2.0f + static_cast<float>(corner) * Mathf::PI / 2.0f;
        for (int i = 0; i <= k_CornerSteps; ++i) {
          const float t = start + (Mathf::PI / 2.0f) * static_cast<float>(i) / static_cast<float>(k_CornerSteps);
          out.push_back(centres[corner] + Vector2{Mathf::Cos(t), Mathf::Sin(t)} * r);
        }
      }
      break;
    }
    case SkeletonAttachment::Type::Circle:
      for (int i = 0; i < k_CircleSides; ++i) {
        const float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(k_CircleSides);
        out.push_back(Vector2{Mathf::Cos(t), Mathf::Sin(t)} * a.radius);
      }
      break;
    case SkeletonAttachment::Type::Polygon:
      out = a.vertices;
      break;
    case SkeletonAttachment::Type::Sprite:
    case SkeletonAttachment::Type::BoundingBox:
      break;
  }
  return out;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void SkeletonRenderer::Fields(FieldIO& io) {
  Renderer::Fields(io);
  io.Field("color", color);
}

std::vector<Vector2> SkeletonRenderer::WorldOutline(const SkeletonAnimation& skeleton, int slotIndex) const {
  std::vector<Vector2> out;
  const Skeleton* s = skeleton.skeleton();
  if (!s || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= s->slots().size()) return out;
  const Slot& slot = s->slots()[static_cast<std::size_t>(slotIndex)];
  const SkeletonAttachment* a = slot.attachment();
  if (!a) return out;
  const float r = a->rotation * Mathf::Deg2Rad;
  const float c = Mathf::Cos(r);
  const float sn = Mathf::Sin(r);
  for (const Vector2& p : LocalOutline(*a)) {
    const Vector2 inBone{a->x + p.x * c - p.y * sn, a->y + p.x * sn + p.y * c};
    out.push_back(skeleton.SkeletonToWorld(slot.bone().LocalToWorld(inBone)).xy());
  }
  return out;
}

Rect SkeletonRenderer::worldBounds() const {
  const auto* skeleton = GetComponent<SkeletonAnimation>();
  if (!skeleton || !skeleton->skeleton()) return {};
  bool any = false;
  Vector2 lo{}, hi{};
  for (std::size_t i = 0; i < skeleton->skeleton()->slots().size(); ++i) {
    for (const Vector2& p : WorldOutline(*skeleton, static_cast<int>(i))) {
      if (!any) {
        lo = hi = p;
        any = true;
      }
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  return any ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
}

void SkeletonRenderer::Submit(RenderContext& context) {
  const auto* skeleton = GetComponent<SkeletonAnimation>();
  if (!skeleton || !skeleton->skeleton()) return;
  DrawCommand& command = context.Begin(*this, DrawCommand::Kind::Shape);
  command.color = RenderContext::FinalColor(color, material());
  const auto& slots = skeleton->skeleton()->slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const SkeletonAttachment* a = slots[i].attachment();
    if (!a) continue;
    if (a->type == SkeletonAttachment::Type::Sprite && !warnedSprite_) {
      warnedSprite_ = true;
      Log::Warning("SkeletonRenderer draws vector shapes only; sprite attachment \"" + a->name + "\" is skipped", this);
    }
    const Color tint = RenderContext::FinalColor(Multiply(Multiply(color, slots[i].color), a->color), material());
    context.AddFan(command, nullptr, WorldOutline(*skeleton, static_cast<int>(i)), tint);
  }
}

}  // namespace engine
