#include "engine/render/NullRenderBackend.h"

#include <array>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/files/Paths.h"

namespace engine {

void NullRenderBackend::BeginFrame(Color clearColor) {
  // The last frame's copy stays until Submit overwrites it, so that the copy reuses its room.
  clear_ = clearColor;
}

bool NullRenderBackend::SaveScreenshot(const std::string& path) {
  Log::Warning("No window to capture for the screenshot " + path + " (headless drawing)");
  return false;
}

std::optional<Vector2> NullRenderBackend::TextureSize(const std::string& path) {
  auto cached = sizes_.find(path);
  if (cached != sizes_.end()) return cached->second;
  std::optional<Vector2> size = ReadPngSize(path);
  if (!size) Log::Error("Sprite texture " + path + " is missing or not a PNG");
  sizes_[path] = size;
  return size;
}

std::optional<Vector2> NullRenderBackend::ReadPngSize(const std::string& path) {
  std::optional<Vector2> size;
  std::ifstream in(Paths::ContentFile(path), std::ios::binary);
  std::array<unsigned char, 24> header{};
  // A PNG's first chunk is IHDR: width and height, big-endian, at bytes 16 and 20.
  if (in.read(reinterpret_cast<char*>(header.data()), header.size()) && header[1] == 'P' && header[2] == 'N' &&
      header[3] == 'G') {
    auto word = [&](int at) {
      return static_cast<float>((static_cast<unsigned>(header[at]) << 24) | (static_cast<unsigned>(header[at + 1]) << 16) |
                                (static_cast<unsigned>(header[at + 2]) << 8) | static_cast<unsigned>(header[at + 3]));
    };
    size = Vector2{word(16), word(20)};
  }
  return size;
}

}  // namespace engine
