#pragma once

#include <optional>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/ColorTarget.h"

namespace engine {

// Draws a sprite with a tint, flips and a draw mode. Simple draws the sprite at its own size
// (pixels / pixels per unit); Sliced and Tiled fill `size` (world units, before the transform's
// scale), keeping the borders or repeating the picture.
class SpriteRenderer : public Renderer, public ColorTarget {
 public:
  enum class DrawMode { Simple, Sliced, Tiled };

  Sprite sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  DrawMode drawMode = DrawMode::Simple;

  void Fields(FieldIO& io) override;

  // The drawn size: the sprite's own in Simple mode, the authored one otherwise.
  Vector2 size() const;
  void SetSize(Vector2 value) { size_ = value; }
  // The sprite's own size in world units (its pixels over pixels per unit).
  Vector2 spriteSize() const;

  Color GetTweenColor() const override { return color; }
  void SetTweenColor(Color value) override { color = value; }

  Rect worldBounds() const override;
  void Submit(RenderContext& context) override;

 private:
  std::optional<Vector2> textureSize() const;
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
