/*
 * Turns a laid-out text into draw commands for the world. Append first finds the world bounds of
 * the visible characters and gives up if they lie outside the view, so a text out of sight costs
 * no command. It then makes one command for the glyphs, followed by one for each inline sprite,
 * taking the corners to screen space on the way. Nothing is kept between calls: the text, the
 * context and the list being filled hold all the state.
 */
#include "engine/render/WorldTextDrawer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/SpriteGlyph.h"
#include "engine/text/Text.h"

namespace engine {

bool WorldTextDrawer::Append(Text& text, const RenderContext& context, std::vector<DrawCommand>& out) {
  const GlyphAtlas* atlas = text.atlas();
  const std::vector<CharacterInfo>& characters = text.characters();
  if (!atlas || !atlas->surface()) return false;
  const GameObject& g = text.gameObject();
  const Transform& t = g.transform();
  const Vector2 half = text.rectSize() * 0.5f;
  const float aw = atlas->width() > 0 ? static_cast<float>(atlas->width()) : 1.0f;
  const float ah = atlas->height() > 0 ? static_cast<float>(atlas->height()) : 1.0f;
  // Layout corners are measured from a corner of the rectangle, so half its size is taken off to
  // centre it on the transform. In a 200 x 50 rectangle the corner (200, 50) becomes (100, 25),
  // then (10, 2.5) units before the transform.
  const auto worldAt = [&](const CharacterInfo& ch, std::size_t i) {
    const Vector2 local = (ch.vertices[i] - half) * k_UnitsPerTextPixel;
    return t.TransformPoint({local.x, local.y, 0.0f});
  };

  // Seen at all? Decided before any command is made.
  bool any = false;
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  for (const CharacterInfo& ch : characters) {
    if (!ch.isVisible) continue;
    for (std::size_t i = 0; i < 4; ++i) {
      const Vector3 world = worldAt(ch, i);
      if (!any) {
        minX = maxX = world.x;
        minY = maxY = world.y;
        any = true;
      }
      minX = std::min(minX, world.x);
      maxX = std::max(maxX, world.x);
      minY = std::min(minY, world.y);
      maxY = std::max(maxY, world.y);
    }
  }
  if (!any) return false;
  const Rect view = context.viewRect();
  // Bounds that only touch the view's edge still count as seen.
  if (maxX < view.x || minX > view.x + view.width || maxY < view.y || minY > view.y + view.height) return false;

  // The glyphs' command, then one per inline sprite; made as the context makes its own when
  // they go to its list, so that they reuse the last frame's room.
  const auto newCommand = [&]() -> DrawCommand& {
    return &out == &context.commands() ? context.NewCommand() : out.emplace_back();
  };
  int layer = 0;
  int order = 0;
  if (const Renderer* under = g.GetComponentInParent<Renderer>()) {
    layer = under->sortingLayerIndex();
    order = under->sortingOrder();
  } else {
    layer = SortingLayers::IndexOf("Default");
  }
  // An index, not a reference: each sprite's command may grow the list and move the glyphs'
  // command.
  const std::size_t glyphsAt = out.size();
  {
    DrawCommand& glyphs = newCommand();
    glyphs.kind = DrawCommand::Kind::Text;
    glyphs.objectName = g.name;
    glyphs.layer = layer;
    glyphs.order = order;
    glyphs.textureSource = {atlas, atlas->surface(), atlas->version()};
    glyphs.color = Color::white();
    glyphs.size = text.rectSize() * k_UnitsPerTextPixel;
  }
  for (const CharacterInfo& ch : characters) {
    if (!ch.isVisible) continue;
    // Corners run bottom-left, top-left, top-right, bottom-right, as the layout gives them.
    RenderVertex v[4];
    for (std::size_t i = 0; i < 4; ++i) {
      v[i].position = context.ToScreen(worldAt(ch, i));
      v[i].color = ch.color;
      // A sprite shows its whole image, with v running downwards: bottom-left is (0, 1), top-right
      // (1, 0). Glyph corners are in atlas pixels, so they are divided by the atlas size.
      v[i].uv = ch.sprite ? Vector2{i < 2 ? 0.0f : 1.0f, (i == 0 || i == 3) ? 1.0f : 0.0f}
                          : Vector2{ch.uvs[i].x / aw, ch.uvs[i].y / ah};
    }
    std::vector<RenderVertex>* target = &out[glyphsAt].vertices;
    if (ch.sprite) {
      DrawCommand& s = newCommand();
      s.kind = DrawCommand::Kind::Sprite;
      s.objectName = g.name;
      s.layer = layer;
      s.order = order;
      s.texture = ch.sprite->sprite;
      s.spriteName = ch.sprite->name;
      s.color = Color::white();
      target = &s.vertices;
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    target->insert(target->end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  }
  // Only sprites: the glyphs' command goes.
  if (out[glyphsAt].vertices.empty()) out.erase(out.begin() + static_cast<std::ptrdiff_t>(glyphsAt));
  return true;
}

}  // namespace engine
