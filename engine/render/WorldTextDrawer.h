#pragma once

#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

class RenderContext;
class Text;

// Draws a Text on a plain object (one no canvas draws) in the world: its rectangle is centred on
// the transform, one text pixel is a tenth of a world unit (the default 200 x 50 rectangle is
// 20 x 5 units), and it sorts with the nearest renderer on it or above it (drawn over that
// renderer), else on "Default" at order 0. The glyphs are one command on the font's atlas;
// inline sprites are one command each.
class WorldTextDrawer {
 public:
  static constexpr float k_UnitsPerTextPixel = 0.1f;

  // Appends the text's commands when any of it is in view; true when something was appended.
  static bool Append(Text& text, const RenderContext& context, std::vector<DrawCommand>& out);
};

}  // namespace engine
