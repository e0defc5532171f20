#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One decoded picture: tightly packed RGBA rows, top row first, and its time in the clip.
struct VideoFrame {
  int width = 0;
  int height = 0;
  double time = 0.0;  // seconds from the clip's start
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

}  // namespace engine
