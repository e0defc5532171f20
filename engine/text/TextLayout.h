#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/text/CharacterInfo.h"
#include "engine/text/LineInfo.h"
#include "engine/text/RichTextElement.h"
#include "engine/text/TextSettings.h"

namespace engine {

class FontAsset;
class SpriteSet;

// Sets parsed text in a rectangle: line breaks at spaces (never inside <nobr>), words longer
// than a line broken between characters, alignment, truncation and auto-size. Needs fonts but no
// window.
class TextLayout {
 public:
  static TextLayout Build(std::string_view text, const TextSettings& settings, FontAsset& font, const SpriteSet* sprites,
                          Vector2 rectSize);
  // Sets the elements at one font size, ignoring auto-size.
  static TextLayout BuildAtSize(const std::vector<RichTextElement>& elements, const TextSettings& settings,
                                FontAsset& font, Vector2 rectSize, float fontSize);

  std::vector<CharacterInfo> characters;
  std::vector<LineInfo> lines;
  float fontSize = 0.0f;  // the size used (auto-size picks it)
  Vector2 preferredSize;  // width of the longest line and height of all lines
  bool fits = true;       // the lines fit the rectangle
  bool truncated = false;

  // Over visible characters; both 0 when none is visible.
  float MinX() const;
  float MaxX() const;
};

}  // namespace engine
