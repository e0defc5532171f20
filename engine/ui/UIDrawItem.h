#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderVertex.h"

namespace engine {

// One thing the UI draws, in drawing order: a triangle list in screen pixels (y down) for
// screen-space canvases, or in world units (y up) for world-space ones. Texture empty: flat colour;
// uvs are 0..1 over the texture, or over the glyph atlas for text.
struct UIDrawItem {
  enum class Kind { Rect, Text };

  Kind kind = Kind::Rect;
  std::string objectName;
  bool worldSpace = false;
  int canvasOrder = 0;
  std::string texture;           // content path of a sprite's file, or of an inline text sprite
  const void* atlas = nullptr;   // the glyph atlas for text (valid during the frame)
  Color color;                   // final colour: authored colour, state tint and group alpha
  bool clipped = false;
  Rect clip;                     // screen pixels, y down
  std::vector<RenderVertex> vertices;
};

}  // namespace engine
