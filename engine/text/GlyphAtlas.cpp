/*
 * Packs glyph bitmaps left to right in rows on one fixed-width surface, starting a new row when
 * the current one runs out of width and doubling the height when the rows run out of room. Add
 * copies a picture to the current shelf position and then moves that position on; grow copies the
 * old pixels to the same coordinates of a taller surface. If the first surface cannot be made,
 * both sizes are 0 and Add returns empty rectangles.
 */
#include "engine/text/GlyphAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int k_Padding = 1;  // keeps neighbours out of each other's filtering
constexpr int k_InitialHeight = 256;
}  // namespace

GlyphAtlas::GlyphAtlas() {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, k_Width, k_InitialHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    Log::Error(std::string("Glyph atlas could not be made: ") + SDL_GetError());
    return;
  }
  SDL_FillRect(surface_, nullptr, 0);
}

GlyphAtlas::~GlyphAtlas() {
  if (surface_) SDL_FreeSurface(surface_);
}

int GlyphAtlas::width() const { return surface_ ? surface_->w : 0; }
int GlyphAtlas::height() const { return surface_ ? surface_->h : 0; }

bool GlyphAtlas::grow(int neededHeight) {
  // Doubling from 256 takes a need of 600 to 1024; past the limit the old surface stays in use.
  int newHeight = surface_->h;
  while (newHeight < neededHeight) newHeight *= 2;
  if (newHeight > k_MaxHeight) return false;
  SDL_Surface* bigger = SDL_CreateRGBSurfaceWithFormat(0, k_Width, newHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (!bigger) return false;
  SDL_FillRect(bigger, nullptr, 0);
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(surface_, nullptr, bigger, nullptr);
  SDL_FreeSurface(surface_);
  surface_ = bigger;
  return true;
}

Rect GlyphAtlas::Add(SDL_Surface& source, int x, int y, int w, int h) {
  if (!surface_ || w <= 0 || h <= 0) return {};
  if (w + 2 * k_Padding > k_Width) {
    Log::Error("Glyph of " + std::to_string(w) + " pixels is wider than the glyph atlas");
    return {};
  }
  // At x 1000 a glyph 30 wide needs 32 with its padding, which passes 1024, so it starts the next
  // row.
  if (shelfX_ + w + 2 * k_Padding > k_Width) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  const int needed = shelfY_ + h + 2 * k_Padding;
  if (needed > surface_->h && !grow(needed)) {
    Log::Error("Glyph atlas is full; a glyph is drawn without its picture");
    return {};
  }
  SDL_Rect from{x, y, w, h};
  SDL_Rect to{shelfX_ + k_Padding, shelfY_ + k_Padding, w, h};
  // Without blending the pixels are copied as they are, alpha included; blending would mix the
  // coverage with the empty background.
  SDL_SetSurfaceBlendMode(&source, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(&source, &from, surface_, &to);
  shelfX_ += w + 2 * k_Padding;
  shelfHeight_ = std::max(shelfHeight_, h + 2 * k_Padding);
  ++version_;
  return Rect{static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
