#pragma once

#include <cstdint>

#include "engine/math/Rect.h"

struct SDL_Surface;

namespace engine {

// The bitmap glyphs are packed into: white RGBA with coverage in alpha, packed in shelves. It
// grows downwards when full, so rectangles handed out stay valid; version() changes whenever the
// pixels do, so the renderer knows to upload it again.
class GlyphAtlas {
 public:
  static constexpr int k_Width = 1024;
  static constexpr int k_MaxHeight = 8192;

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Copies the part of an RGBA32 bitmap into the atlas; an empty rectangle when it is full.
  Rect Add(SDL_Surface& source, int x, int y, int width, int height);

  SDL_Surface* surface() const { return surface_; }
  int width() const;
  int height() const;
  std::uint32_t version() const { return version_; }

 private:
  bool grow(int neededHeight);

  SDL_Surface* surface_ = nullptr;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  std::uint32_t version_ = 0;
};

}  // namespace engine
