#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RasterRect.h"
#include "engine/render/RasterTarget.h"
#include "engine/render/RasterTexture.h"

namespace engine {

// Draws draw commands into a 32-bit ARGB picture, as SDL's renderer draws them (blended,
// tinted, nearest texels) but quicker: a pair of triangles that makes an upright rectangle is
// copied or filled row by row, any other triangle goes through a scanline walk. A pixel is
// drawn when its centre lies inside, with a shared edge belonging to exactly one side, so
// neighbouring quads meet without a seam or a doubled row. Each row's result depends only on
// the row, so drawing a picture in bands gives the same pixels as drawing it whole.
class SoftwareRasterizer {
 public:
  // Fills an area with one opaque colour.
  static void Fill(const RasterTarget& target, const RasterRect& area, Color color);
  // A command's triangles, clipped to clip (which lies inside the target). Without a texture the
  // triangles take their corners' colours.
  static void Draw(const RasterTarget& target, const DrawCommand& command, const RasterTexture* texture,
                   const RasterRect& clip);
  // Where a command may draw in a picture of that size: its mask's clip, rounded outwards.
  static RasterRect ClipOf(const DrawCommand& command, int width, int height);
  // Whether every corner is wholly transparent, so that drawing it would change nothing.
  static bool Invisible(const DrawCommand& command);
};

}  // namespace engine
