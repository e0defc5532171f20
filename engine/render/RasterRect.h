#pragma once

#include <algorithm>

namespace engine {

// A rectangle of whole pixels, half-open: x0 <= x < x1, y0 <= y < y1.
struct RasterRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  RasterRect Intersect(const RasterRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

}  // namespace engine
