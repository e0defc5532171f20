/*
 * Places one picture from the camera's position and writes its copies, as world rectangles turned
 * into screen triangles, into a single draw command. tileSize gives the extent of a copy and
 * CornerFor its place; CoverageFor and Submit both build on these two, so the bounds and the drawn
 * quads follow the same arithmetic. Nothing is kept between calls: the result comes from the
 * fields, the transform and the view of the moment. A copy without a positive size on both axes is
 * not submitted.
 */
#include "engine/render/ParallaxLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParallaxLayer);

void ParallaxLayer::Fields(FieldIO& io) {
  Renderer::Fields(io);
  io.Field("sprite", sprite);
  io.Field("color", color);
  io.Field("factor", factor);
  io.Field("size", size);
  io.Field("repeatX", repeatX);
  io.Field("extendDown", extendDown);
  io.Field("extendUp", extendUp);
}

Vector2 ParallaxLayer::tileSize() const {
  if (sprite.empty()) return {};
  // A pixels-per-unit value that is not positive falls back to 100, which keeps the divisions
  // below finite: a 200-pixel-wide rect then measures 2 units.
  const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
  Vector2 own{1.0f, 1.0f};
  if (sprite.rect.width > 0.0f && sprite.rect.height > 0.0f) {
    own = {sprite.rect.width / ppu, sprite.rect.height / ppu};
  } else if (auto tex = RenderSystem::TextureSize(sprite.path)) {
    own = {tex->x / ppu, tex->y / ppu};
  }
  // Each axis is overridden separately, without keeping the picture's proportions: a size of {4,
  // 0} on a picture whose own size is 2 by 1 gives 4 by 1.
  return {size.x > 0.0f ? size.x : own.x, size.y > 0.0f ? size.y : own.y};
}

Vector2 ParallaxLayer::CornerFor(Vector3 camera) const {
  const Vector3 p = transform().position();
  const Vector2 tile = tileSize();
  // With position 2, camera 10, factor 0.5, pivot 0.5 and a tile 4 wide, x is 2 + 5 - 2 = 5.
  return {p.x + camera.x * factor.x - sprite.pivot.x * tile.x, p.y + camera.y * factor.y - sprite.pivot.y * tile.y};
}

Rect ParallaxLayer::CoverageFor(const Rect& view) const {
  const Vector2 tile = tileSize();
  // Written as a negated test so that a NaN size is turned away too.
  if (!(tile.x > 0.0f && tile.y > 0.0f)) return {};
  const Vector2 c = view.center();
  const Vector2 corner = CornerFor({c.x, c.y, 0.0f});
  float x0 = corner.x, x1 = corner.x + tile.x;
  if (repeatX) {
    x0 = view.x;
    x1 = view.x + view.width;
  }
  float y0 = corner.y, y1 = corner.y + tile.y;
  // min and max only ever widen the span: a picture that already reaches past the view's edge
  // keeps its own extent.
  if (extendDown) y0 = std::min(y0, view.y);
  if (extendUp) y1 = std::max(y1, view.y + view.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect ParallaxLayer::worldBounds() const {
  if (sprite.empty()) return {};
  // The bounds move with the main camera. Without one, they are those of a single copy seen from
  // the origin, with no repeat or extension.
  if (const Camera* camera = Camera::main()) return CoverageFor(camera->viewRect());
  const Vector2 tile = tileSize();
  const Vector2 corner = CornerFor({});
  return {corner.x, corner.y, tile.x, tile.y};
}

void ParallaxLayer::Submit(RenderContext& context) {
  if (sprite.empty()) return;
  const Vector2 tile = tileSize();
  if (!(tile.x > 0.0f && tile.y > 0.0f)) return;
  const Rect view = context.viewRect();
  const Vector2 c = view.center();
  const Vector2 corner = CornerFor({c.x, c.y, 0.0f});

  // The copies across the view: the first is the one whose span holds the view's left edge.
  // Counted in floats, so that a camera far out or a tiny picture cannot overflow an int.
  float first = 0.0f;
  int count = 1;
  if (repeatX) {
    // With the corner at 5, tiles 4 wide and a view from -10 to 10, first is floor(-3.75) = -4 and
    // last is ceil(1.25) = 2: six copies, from x -11 to 13.
    first = std::floor((view.x - corner.x) / tile.x);
    const float last = std::ceil((view.x + view.width - corner.x) / tile.x);
    // Casting NaN to int is undefined, so such a result must stop here; returning before Begin
    // also leaves no empty command behind.
    if (!std::isfinite(first) || !std::isfinite(last)) return;
    count = static_cast<int>(std::clamp(last - first, 1.0f, static_cast<float>(k_MaxCopies)));
  }

  DrawCommand& command = context.Begin(*this, DrawCommand::Kind::Sprite);
  command.texture = sprite.path;
  command.spriteName = sprite.name;
  command.color = RenderContext::FinalColor(color, material());
  command.size = tile;

  const std::optional<Vector2> tex = context.backend().TextureSize(sprite.path);
  Rect px = sprite.rect;
  if (!(px.width > 0.0f && px.height > 0.0f)) px = tex ? Rect{0, 0, tex->x, tex->y} : Rect{0, 0, 1, 1};
  // When the texture's size is unknown, the rect's far corner stands in for it, so u1 and vBottom
  // come out as 1.
  const Vector2 texSize = tex ? *tex : Vector2{px.x + px.width, px.y + px.height};
  const float u0 = px.x / texSize.x, u1 = (px.x + px.width) / texSize.x;
  const float vTop = px.y / texSize.y, vBottom = (px.y + px.height) / texSize.y;
  // The middle of the outermost pixel rows: stretched, they repeat that row without bleeding.
  const float vBottomRow = (px.y + px.height - 0.5f) / texSize.y;
  const float vTopRow = (px.y + 0.5f) / texSize.y;

  const float y0 = corner.y, y1 = corner.y + tile.y;
  const float below = view.y, above = view.y + view.height;
  const Color colour = command.color;

  // One world rectangle with its texture rectangle (v from the top of the picture).
  auto quad = [&](float xa, float ya, float xb, float yb, float ua, float va, float ub, float vb) {
    // Two opposite corners are enough, as the rectangle stays aligned with the screen's axes.
    const Vector2 bl = context.ToScreen({xa, ya, 0.0f}), tr = context.ToScreen({xb, yb, 0.0f});
    const RenderVertex a{bl, colour, {ua, vb}};
    const RenderVertex b{{tr.x, bl.y}, colour, {ub, vb}};
    const RenderVertex d{tr, colour, {ub, va}};
    const RenderVertex e{{bl.x, tr.y}, colour, {ua, va}};
    command.vertices.insert(command.vertices.end(), {a, b, d, a, d, e});
  };

  // A copy makes at most three quads (picture, lower strip, upper strip) of six vertices each,
  // hence 18.
  command.vertices.reserve(static_cast<std::size_t>(count) * 18);
  for (int i = 0; i < count; ++i) {
    // Every edge is computed from the copy's index alone, so neighbours share their edge exactly.
    const float xa = corner.x + (first + static_cast<float>(i)) * tile.x;
    const float xb = corner.x + (first + static_cast<float>(i + 1)) * tile.x;
    if (y1 > below && y0 < above) quad(xa, y0, xb, y1, u0, vTop, u1, vBottom);
    // Both v values are the same, so the whole height of the strip samples one pixel row.
    if (extendDown && below < y0) quad(xa, below, xb, y0, u0, vBottomRow, u1, vBottomRow);
    if (extendUp && above > y1) quad(xa, y1, xb, above, u0, vTopRow, u1, vTopRow);
  }
}

}  // namespace engine
