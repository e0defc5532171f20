/*
 * Turns a shape's authored fields into an outline in local units, which is then drawn as a fan and
 * measured for culling. One visitor, forEachOutlinePoint, produces the points for Outline,
 * worldBounds and Submit, so the box and the drawn shape cannot drift apart. The fields are public
 * and may change at any time, so the cached box is checked against their values on each request.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapeRenderer);

namespace {
constexpr float k_Pi = 3.14159265f;
}  // namespace

void ShapeRenderer::Fields(FieldIO& io) {
  Renderer::Fields(io);
  io.Field("shape", shape);
  io.Field("size", size);
  io.Field("cornerRadius", cornerRadius);
  io.Field("radius", radius);
  io.Field("points", points);
  io.Field("segments", segments);
  io.Field("color", color);
}

template <class Visit>
void ShapeRenderer::forEachOutlinePoint(Visit&& visit) const {
  // Below 3 sides a circle would enclose no area; the upper limit bounds the point count whatever
  // the content says.
  const int sides = std::clamp(segments, 3, 256);
  const Vector2 half = size * 0.5f;
  switch (shape) {
    case Shape::Rectangle:
      visit(Vector2{-half.x, -half.y});
      visit(Vector2{half.x, -half.y});
      visit(Vector2{half.x, half.y});
      visit(Vector2{-half.x, half.y});
      break;
    case Shape::RoundedRectangle: {
      // At most half the shorter side, so arcs never overlap: a 1 by 0.2 shape with radius 0.5
      // gets 0.1. The fabs keeps the upper limit from going negative, which std::clamp requires.
      const float r = std::clamp(cornerRadius, 0.0f, std::min(std::fabs(half.x), std::fabs(half.y)));
      const int perCorner = std::max(1, sides / 4);
      const Vector2 centres[4] = {{half.x - r, -half.y + r}, {half.x - r, half.y - r}, {-half.x + r, half.y - r},
                                  {-half.x + r, -half.y + r}};
      for (int corner = 0; corner < 4; ++corner) {
        const float start = -k_Pi / 2.0f + static_cast<float>(corner) * k_Pi / 2.0f;
        // Both ends of the arc are visited, so joining one corner to the next forms the straight
        // side. With 32 segments that is 9 points per corner, 36 in all.
        for (int i = 0; i <= perCorner; ++i) {
          const float a = start + (k_Pi / 2.0f) * static_cast<float>(i) / static_cast<float>(perCorner);
          visit(centres[corner] + Vector2{std::cos(a), std::sin(a)} * r);
        }
      }
      break;
    }
    case Shape::Circle:
      for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * k_Pi * static_cast<float>(i) / static_cast<float>(sides);
        visit(Vector2{std::cos(a), std::sin(a)} * radius);
      }
      break;
    case Shape::Polygon:
      for (const Vector2& p : points) visit(p);
      break;
  }
}

std::vector<Vector2> ShapeRenderer::Outline() const {
  std::vector<Vector2> out;
  forEachOutlinePoint([&](Vector2 p) { out.push_back(p); });
  return out;
}

Rect ShapeRenderer::worldBounds() const {
  // Every shape is culled every frame: its local box is kept until the fields that make the
  // outline change.
  LocalBox& box = localBox_;
  // The points are compared only for a polygon, the one shape that uses them; switching to it
  // already fails the shape test.
  if (!box.valid || box.shape != shape || box.size.x != size.x || box.size.y != size.y ||
      box.cornerRadius != cornerRadius || box.radius != radius || box.segments != segments ||
      (shape == Shape::Polygon && box.points != points)) {
    box.valid = true;
    box.shape = shape;
    box.size = size;
    box.cornerRadius = cornerRadius;
    box.radius = radius;
    box.segments = segments;
    if (shape == Shape::Polygon) box.points = points;
    box.count = 0;
    forEachOutlinePoint([&](Vector2 p) {
      // The first point seeds both corners, so an off-centre polygon's box is not stretched to the
      // origin.
      if (box.count++ == 0) box.lo = box.hi = p;
      box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y)};
      box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y)};
    });
  }
  if (box.count < 3) return {};
  // The transform is applied on each call, so moving the object needs no new local box.
  return boundsOf(transform(), box.lo, box.hi);
}

void ShapeRenderer::Submit(RenderContext& context) {
  std::vector<Vector2>& outline = outline_;
  outline.clear();
  forEachOutlinePoint([&](Vector2 p) { outline.push_back(p); });
  // Checked before Begin, so a degenerate outline opens no command.
  if (outline.size() < 3) {
    if (shape == Shape::Polygon && !warnedOutline_) {
      warnedOutline_ = true;
      Log::Warning("A polygon shape needs at least 3 points; nothing is drawn", this);
    }
    return;
  }
  DrawCommand& c = context.Begin(*this, DrawCommand::Kind::Shape);
  c.color = RenderContext::FinalColor(color, material());
  c.size = shape == Shape::Circle ? Vector2{radius * 2.0f, radius * 2.0f} : size;
  context.AddFan(c, &transform(), outline, c.color);
}

}  // namespace engine
