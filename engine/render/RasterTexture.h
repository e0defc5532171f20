#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

// A picture in the software rasterizer's own format: ARGB with premultiplied colour, so that a
// blend is one multiply per channel and a stretched edge never bleeds a hidden colour.
struct RasterTexture {
  // What a whole row of texels is: a clear row draws nothing, an opaque one hides what is behind.
  enum class Row : std::uint8_t { Mixed, Clear, Opaque };

  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // rows packed, top row first
  std::vector<Row> rows;              // one for each row of pixels

  // Converts any SDL surface; false (and the texture left empty) when SDL cannot convert it.
  // Refilling a texture of the same size reuses its room.
  bool Assign(const SDL_Surface* surface);
  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
