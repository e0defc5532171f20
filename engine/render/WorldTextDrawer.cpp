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

  DrawCommand glyphs;
  glyphs.kind = DrawCommand::Kind::Text;
  glyphs.objectName = g.name;
  if (const Renderer* under = g.GetComponentInParent<Renderer>()) {
    glyphs.layer = under->sortingLayerIndex();
    glyphs.order = under->sortingOrder();
  } else {
    glyphs.layer = SortingLayers::IndexOf("Default");
  }
  glyphs.textureSource = {atlas, atlas->surface(), atlas->version()};
  glyphs.color = Color::white();
  glyphs.size = text.rectSize() * k_UnitsPerTextPixel;

  std::vector<DrawCommand> sprites;
  bool any = false;
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  for (const CharacterInfo& ch : characters) {
    if (!ch.isVisible) continue;
    // Corners run bottom-left, top-left, top-right, bottom-right, as the layout gives them.
    RenderVertex v[4];
    for (std::size_t i = 0; i < 4; ++i) {
      const Vector2 local = (ch.vertices[i] - half) * k_UnitsPerTextPixel;
      const Vector3 world = t.TransformPoint({local.x, local.y, 0.0f});
      if (!any) {
        minX = maxX = world.x;
        minY = maxY = world.y;
        any = true;
      }
      minX = std::min(minX, world.x);
      maxX = std::max(maxX, world.x);
      minY = std::min(minY, world.y);
      maxY = std::max(maxY, world.y);
      v[i].position = context.ToScreen(world);
      v[i].color = ch.color;
      v[i].uv = ch.sprite ? Vector2{i < 2 ? 0.0f : 1.0f, (i == 0 || i == 3) ? 1.0f : 0.0f}
                          : Vector2{ch.uvs[i].x / aw, ch.uvs[i].y / ah};
    }
    std::vector<RenderVertex>* target = &glyphs.vertices;
    if (ch.sprite) {
      DrawCommand& s = sprites.emplace_back();
      s.kind = DrawCommand::Kind::Sprite;
      s.objectName = glyphs.objectName;
      s.layer = glyphs.layer;
      s.order = glyphs.order;
      s.texture = ch.sprite->sprite;
      s.spriteName = ch.sprite->name;
      s.color = Color::white();
      target = &s.vertices;
    }
    target->insert(target->end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  }
  if (!any) return false;
  const Rect view = context.viewRect();
  if (maxX < view.x || minX > view.x + view.width || maxY < view.y || minY > view.y + view.height) return false;
  if (!glyphs.vertices.empty()) out.push_back(std::move(glyphs));
  for (DrawCommand& s : sprites) out.push_back(std::move(s));
  return true;
}

}  // namespace engine
