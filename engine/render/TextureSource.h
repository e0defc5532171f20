#pragma once

#include <cstdint>

struct SDL_Surface;

namespace engine {

// A picture a draw command takes from memory instead of a content file (a glyph atlas). The key
// names the backend's copy and outlives a change of surface (an atlas that grew); the version
// changes whenever the pixels do, so the backend knows to upload them again. Valid during the
// frame only.
struct TextureSource {
  const void* key = nullptr;
  const SDL_Surface* surface = nullptr;
  std::uint32_t version = 0;

  bool empty() const { return key == nullptr || surface == nullptr; }
};

}  // namespace engine
