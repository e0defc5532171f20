#pragma once

#include "engine/math/Rect.h"

namespace engine {

// One rasterised glyph of a font face, measured in pixels at the face's sampling size.
struct Glyph {
  char32_t codepoint = 0;
  float bearingX = 0.0f;  // pen position to the left edge of the bitmap
  float top = 0.0f;       // baseline to the top edge of the bitmap (up is positive)
  float width = 0.0f;     // bitmap size; 0 for glyphs without ink (space)
  float height = 0.0f;
  float advance = 0.0f;
  Rect atlasRect;  // in atlas pixels, y down from the atlas's top-left corner
};

}  // namespace engine
