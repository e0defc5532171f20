/*
 * Fixes the view of one camera and turns world geometry into screen-space triangles. A renderer
 * calls Begin to get a command with its sorting keys and mask clip filled in, and then appends
 * vertices, by itself or through AddQuad, AddFan and AddRibbon. Those helpers place points with
 * ToScreen, whose scale and centre the constructor sets. FinalColor needs no view: it works a
 * material's effects into a colour.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"

namespace engine {

RenderContext::RenderContext(Vector3 cameraPosition, float orthographicSize, int screenWidth, int screenHeight,
                             RenderBackend& backend, std::vector<DrawCommand>& out, std::vector<DrawCommand>* spare)
    : camera_(cameraPosition), backend_(backend), out_(out), spare_(spare) {
  // A size that is not positive becomes 5, and a screen side below 1 becomes 1, so no division by
  // zero follows.
  const float size = orthographicSize > 0.0f ? orthographicSize : 5.0f;
  const float h = static_cast<float>(std::max(1, screenHeight));
  const float w = static_cast<float>(std::max(1, screenWidth));
  // The orthographic size is half the view's height: size 5 on a 2000 by 1000 screen gives 50
  // pixels per unit and a view of 20 by 10 units.
  pixelsPerUnit_ = h / (2.0f * size);
  halfWidth_ = w * 0.5f;
  halfHeight_ = h * 0.5f;
  const float halfViewW = size * w / h;
  view_ = {camera_.x - halfViewW, camera_.y - size, halfViewW * 2.0f, size * 2.0f};
}

Vector2 RenderContext::ToScreen(Vector3 world) const {
  // Screen y runs down, so height is subtracted: at that scale, a point one unit above the camera
  // lands at y 450.
  return {(world.x - camera_.x) * pixelsPerUnit_ + halfWidth_, halfHeight_ - (world.y - camera_.y) * pixelsPerUnit_};
}

DrawCommand& RenderContext::Begin(const Renderer& renderer, DrawCommand::Kind kind) {
  DrawCommand& c = NewCommand();
  c.kind = kind;
  c.renderer = &renderer;
  c.objectName = renderer.gameObject().name;
  c.layer = SortingLayers::IndexOf(renderer.sortingLayerName());
  c.order = renderer.sortingOrder();
  if (renderer.maskInteraction == Renderer::MaskInteraction::VisibleInsideMask) {
    // Without an active mask on the object or above it, the command stays unclipped and is drawn
    // whole.
    if (const SpriteMask* mask = renderer.gameObject().GetComponentInParent<SpriteMask>(); mask && mask->isActiveAndEnabled()) {
      const Rect w = mask->worldRect();
      // The world rectangle's top edge becomes the clip's upper one, which keeps the clip's height
      // positive.
      const Vector2 a = ToScreen({w.x, w.y + w.height, 0.0f});
      const Vector2 b = ToScreen({w.x + w.width, w.y, 0.0f});
      c.clipped = true;
      c.clip = {a.x, a.y, b.x - a.x, b.y - a.y};
    }
  }
  return c;
}

void RenderContext::AddQuad(DrawCommand& c, const Transform& t, Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi,
                            Color color) const {
  // Texture v runs down the image while local y runs up.
  const RenderVertex bl{ToScreen(t.TransformPoint({lo.x, lo.y, 0.0f})), color, {uvLo.x, uvHi.y}};
  // Each corner goes through the transform by itself, so a rotated object gives a rotated quad.
  const RenderVertex br{ToScreen(t.TransformPoint({hi.x, lo.y, 0.0f})), color, {uvHi.x, uvHi.y}};
  const RenderVertex tr{ToScreen(t.TransformPoint({hi.x, hi.y, 0.0f})), color, {uvHi.x, uvLo.y}};
  const RenderVertex tl{ToScreen(t.TransformPoint({lo.x, hi.y, 0.0f})), color, {uvLo.x, uvLo.y}};
  c.vertices.insert(c.vertices.end(), {bl, br, tr, bl, tr, tl});
}

void RenderContext::AddFan(DrawCommand& c, const Transform* t, const std::vector<Vector2>& points, Color color) const {
  if (points.size() < 3) return;
  Vector2 centre{};
  for (const Vector2& p : points) centre += p;
  // The fan turns about the average of the points, which suits convex outlines; n points give n
  // triangles.
  centre = centre / static_cast<float>(points.size());
  auto at = [&](Vector2 p) {
    // Without a transform the points are taken as world positions.
    const Vector3 world = t ? t->TransformPoint({p.x, p.y, 0.0f}) : Vector3{p.x, p.y, 0.0f};
    return RenderVertex{ToScreen(world), color, {0.5f, 0.5f}};
  };
  const RenderVertex middle = at(centre);
  for (std::size_t i = 0; i < points.size(); ++i) {
    c.vertices.push_back(middle);
    c.vertices.push_back(at(points[i]));
    c.vertices.push_back(at(points[(i + 1) % points.size()]));
  }
}

void RenderContext::AddRibbon(DrawCommand& c, const std::vector<Vector3>& points, const std::vector<float>& widths,
                              const std::vector<Color>& colors, bool loop) const {
  const std::size_t n = points.size();
  if (n < 2) return;
  // A loop comes back to its first point. Each point's two edge vertices are worked out as the
  // walk reaches them, so nothing is copied.
  const std::size_t count = loop ? n + 1 : n;
  // A loop of 4 points is walked as 5, index 4 standing for point 0, which makes 4 segments.
  const auto at = [n](std::size_t i) { return i < n ? i : 0; };
  const auto edges = [&](std::size_t i, RenderVertex& left, RenderVertex& right) {
    // The side direction at a point averages its two segments' normals.
    const Vector3& p = points[at(i)];
    Vector2 dir{};
    if (i + 1 < count) dir += (points[at(i + 1)].xy() - p.xy()).normalized();
    // Going right and then up, the directions (1, 0) and (0, 1) average to (0.71, 0.71), and the
    // side is (-0.71, 0.71). The walk's two ends have one segment each and take its direction.
    if (i > 0) dir += (p.xy() - points[at(i - 1)].xy()).normalized();
    dir = dir.normalized();
    const Vector2 side{-dir.y, dir.x};
    // The width is split evenly between both sides. widths and colors are indexed like points, so
    // each needs an entry for every point.
    const Vector2 offset = side * (widths[at(i)] * 0.5f);
    left = {ToScreen(p + Vector3(offset)), colors[at(i)], {0.0f, 0.0f}};
    right = {ToScreen(p - Vector3(offset)), colors[at(i)], {0.0f, 1.0f}};
  };
  RenderVertex left{}, right{};
  edges(0, left, right);
  for (std::size_t i = 0; i + 1 < count; ++i) {
    RenderVertex nextLeft{}, nextRight{};
    edges(i + 1, nextLeft, nextRight);
    c.vertices.insert(c.vertices.end(), {left, right, nextRight, left, nextRight, nextLeft});
    // The next segment starts from these same vertices, so no gap opens at a bend.
    left = nextLeft;
    right = nextRight;
  }
}

Color RenderContext::FinalColor(Color tint, const Material& m) {
  Color c = tint;
  const Color overlay = m.GetColor("_OverlayColor");
  if (overlay.a > 0.0f) {
    // The overlay's alpha is the strength of the blend and leaves the tint's own alpha alone: red
    // 0.2 under an overlay red of 1 at 0.5 becomes 0.6.
    const float k = std::clamp(overlay.a, 0.0f, 1.0f);
    c = {c.r + (overlay.r - c.r) * k, c.g + (overlay.g - c.g) * k, c.b + (overlay.b - c.b) * k, c.a};
  }
  const float flash = std::clamp(m.GetFloat("_FlashAmount"), 0.0f, 1.0f);
  // The flash comes after the overlay and so whitens its result too: 0.6 at a flash of 0.5 becomes
  // 0.8.
  if (flash > 0.0f) c = {c.r + (1.0f - c.r) * flash, c.g + (1.0f - c.g) * flash, c.b + (1.0f - c.b) * flash, c.a};
  const float dissolve = std::clamp(m.GetFloat("_DissolveAmount"), 0.0f, 1.0f);
  // Dissolve acts on alpha alone: an amount of 0.25 leaves three quarters of it.
  c.a *= 1.0f - dissolve;
  return c;
}

}  // namespace engine
