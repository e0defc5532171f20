/*
 * Turns a sprite into textured quads for one draw command: a single quad in Simple mode, up to
 * nine in Sliced, one per tile in Tiled. Submit derives the local corners from the pivot and the
 * drawn size, and the texture coordinates from the pixel rectangle. Each piece then passes through
 * one lambda that applies the flips before the context receives it. worldBounds uses the same size
 * and pivot arithmetic.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

namespace {
constexpr int k_MaxTiles = 4096;  // a tiny tile over a huge size must not stall the frame
}  // namespace

void SpriteRenderer::Fields(FieldIO& io) {
  Renderer::Fields(io);
  io.Field("sprite", sprite);
  io.Field("color", color);
  io.Field("flipX", flipX);
  io.Field("flipY", flipY);
  io.Field("drawMode", drawMode);
  io.Field("size", size_);
}

std::optional<Vector2> SpriteRenderer::textureSize() const {
  if (sprite.empty()) return std::nullopt;
  return RenderSystem::TextureSize(sprite.path);
}

// Prefers the sprite's rectangle, then the texture's size, and settles for one unit square when
// neither is known. A rectangle of 64 by 32 pixels at 100 pixels per unit gives 0.64 by 0.32.
Vector2 SpriteRenderer::spriteSize() const {
  if (sprite.empty()) return {};
  const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
  if (sprite.rect.width > 0.0f && sprite.rect.height > 0.0f) return {sprite.rect.width / ppu, sprite.rect.height / ppu};
  if (auto tex = textureSize()) return {tex->x / ppu, tex->y / ppu};
  return {1.0f, 1.0f};
}

Vector2 SpriteRenderer::size() const { return drawMode == DrawMode::Simple ? spriteSize() : size_; }

Rect SpriteRenderer::worldBounds() const {
  if (sprite.empty()) return {};
  const Vector2 d = size();
  // The pivot is a fraction of the size and sits at the local origin: pivot 0.5 and width 2 span
  // -1 to 1.
  const Vector2 lo{-sprite.pivot.x * d.x, -sprite.pivot.y * d.y};
  return boundsOf(transform(), lo, lo + d);
}

void SpriteRenderer::Submit(RenderContext& context) {
  if (sprite.empty()) return;
  DrawCommand& c = context.Begin(*this, DrawCommand::Kind::Sprite);
  c.texture = sprite.path;
  c.spriteName = sprite.name;
  c.color = RenderContext::FinalColor(color, material());
  c.flipX = flipX;
  c.flipY = flipY;
  const Vector2 d = size();
  c.size = d;
  const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
  const std::optional<Vector2> tex = context.backend().TextureSize(sprite.path);
  Rect px = sprite.rect;
  // With neither a rectangle nor a readable texture, a square of ppu pixels stands in, which is
  // one world unit, the same as spriteSize gives.
  if (!(px.width > 0.0f && px.height > 0.0f)) px = tex ? Rect{0, 0, tex->x, tex->y} : Rect{0, 0, ppu, ppu};
  // When the texture's size is unknown, the rectangle's far corner is taken for it, so u1 comes
  // out as 1.
  const Vector2 texSize = tex ? *tex : Vector2{px.x + px.width, px.y + px.height};
  // Pixels to fractions of the texture: x 64 and width 64 in a picture 256 wide give 0.25 to 0.5.
  const Vector2 u0{px.x / texSize.x, px.y / texSize.y};
  const Vector2 u1{(px.x + px.width) / texSize.x, (px.y + px.height) / texSize.y};
  const Vector2 lo{-sprite.pivot.x * d.x, -sprite.pivot.y * d.y};
  const Vector2 hi = lo + d;
  const Transform& t = transform();

  // A flip mirrors a piece about the pivot. Negating x reverses the corners, so -1 to 3 becomes 1
  // to -3; swapping restores the order as -3 to 1, and swapping the texture coordinates with them
  // mirrors the picture itself.
  auto quad = [&](Vector2 a, Vector2 b, Vector2 uvA, Vector2 uvB) {
    // uv y runs down the picture: uvA.y is the top of the piece.
    if (flipX) {
      a.x = -a.x;
      b.x = -b.x;
      std::swap(a.x, b.x);
      std::swap(uvA.x, uvB.x);
    }
    if (flipY) {
      a.y = -a.y;
      b.y = -b.y;
      std::swap(a.y, b.y);
      std::swap(uvA.y, uvB.y);
    }
    context.AddQuad(c, t, a, b, uvA, uvB, c.color);
  };

  if (drawMode == DrawMode::Sliced) {
    float bl = sprite.borderLeft / ppu, br = sprite.borderRight / ppu;
    float bb = sprite.borderBottom / ppu, bt = sprite.borderTop / ppu;
    // Borders wider than the size shrink together.
    if (bl + br > std::fabs(d.x) && bl + br > 0.0f) { const float k = std::fabs(d.x) / (bl + br); bl *= k; br *= k; }
    // Borders of 0.4 and 0.4 in a height of 0.4 give k 0.5, so each becomes 0.2 and the two just
    // meet.
    if (bb + bt > std::fabs(d.y) && bb + bt > 0.0f) { const float k = std::fabs(d.y) / (bb + bt); bb *= k; bt *= k; }
    const float xs[4] = {lo.x, lo.x + bl, hi.x - br, hi.x};
    const float ys[4] = {lo.y, lo.y + bb, hi.y - bt, hi.y};
    // Texture coordinates use the authored borders, not the shrunken ones, so a narrowed border
    // still shows its whole strip of the picture, squeezed.
    const float us[4] = {u0.x, u0.x + sprite.borderLeft / texSize.x, u1.x - sprite.borderRight / texSize.x, u1.x};
    // v from the top: the bottom row of the grid is the bottom of the picture.
    const float vs[4] = {u1.y, u1.y - sprite.borderBottom / texSize.y, u0.y + sprite.borderTop / texSize.y, u0.y};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        // Skips cells without area, such as those of a zero border, or the middle when the borders
        // fill the size.
        if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
        // vs runs from the bottom up while the lambda wants the top first, hence row + 1 before
        // row.
        quad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row + 1]}, {us[col + 1], vs[row]});
      }
    }
  } else if (drawMode == DrawMode::Tiled) {
    const Vector2 tile{px.width / ppu, px.height / ppu};
    // The small slack keeps rounding from adding a sliver: a quotient of 3.00001 still gives 3
    // tiles, while 2.5 gives 3 with the last one cut.
    const int nx = tile.x > 0.0f ? static_cast<int>(std::ceil(std::fabs(d.x) / tile.x - 1e-4f)) : 0;
    const int ny = tile.y > 0.0f ? static_cast<int>(std::ceil(std::fabs(d.y) / tile.y - 1e-4f)) : 0;
    // The product is taken in 64 bits because two large counts could overflow an int. 64 by 64
    // tiles are still drawn; 65 by 64 make 4160, over the limit, and become one stretched quad.
    if (nx <= 0 || ny <= 0 || static_cast<long long>(nx) * ny > k_MaxTiles) {
      quad(lo, hi, {u0.x, u0.y}, {u1.x, u1.y});
    } else {
      for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
          const float x0 = lo.x + static_cast<float>(i) * tile.x, y0 = lo.y + static_cast<float>(j) * tile.y;
          const float x1 = std::min(x0 + tile.x, hi.x), y1 = std::min(y0 + tile.y, hi.y);
          // The share of the tile that fits. With tiles 1 wide and a width of 2.5, the third runs
          // from 2 to 2.5, so fx is 0.5 and only the left half of the picture is used.
          const float fx = (x1 - x0) / tile.x, fy = (y1 - y0) / tile.y;
          // A cut tile keeps the picture's bottom-left part.
          quad({x0, y0}, {x1, y1}, {u0.x, u1.y - (u1.y - u0.y) * fy}, {u0.x + (u1.x - u0.x) * fx, u1.y});
        }
      }
    }
  } else {
    quad(lo, hi, {u0.x, u0.y}, {u1.x, u1.y});
  }
}

}  // namespace engine
