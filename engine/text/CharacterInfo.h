#pragma once

#include <array>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class GlyphAtlas;
struct SpriteGlyph;

// One laid-out character or inline sprite: the quad a renderer draws. Positions are in the
// text rectangle's space: origin at its bottom-left corner, x right, y up. Vertices and uvs run
// bottom-left, top-left, top-right, bottom-right; uvs are in atlas pixels (y down), to be divided
// by the atlas size. The vertices may be edited (bent text) until the next layout.
struct CharacterInfo {
  char32_t character = 0;
  bool isVisible = false;  // false for white space, line breaks and hidden (truncated) lines
  int lineNumber = 0;
  int sourceIndex = 0;
  float baseline = 0.0f;
  float origin = 0.0f;  // pen position on the baseline
  float xAdvance = 0.0f;
  float pointSize = 0.0f;
  bool bold = false;
  std::string style;
  Color color;
  std::array<Vector2, 4> vertices{};
  std::array<Vector2, 4> uvs{};
  const GlyphAtlas* atlas = nullptr;    // glyphs
  const SpriteGlyph* sprite = nullptr;  // inline sprites: the renderer draws sprite->sprite
};

}  // namespace engine
