#pragma once

#include <cstdint>

namespace engine {

// The picture the software rasterizer draws into: 32-bit pixels, ARGB (alpha in the top byte).
struct RasterTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // pixels from one row to the next
};

}  // namespace engine
