#pragma once

#include <string>

namespace engine {

// What a video file says about its picture stream before any of it is decoded.
struct VideoInfo {
  double duration = 0.0;   // seconds
  double frameRate = 0.0;  // frames per second, 0 when the file does not say
  int width = 0;
  int height = 0;
  std::string codec;  // ffmpeg's short name, e.g. "vp8"
};

}  // namespace engine
