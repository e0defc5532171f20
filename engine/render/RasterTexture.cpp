/*
 * Copies a surface into packed premultiplied pixels and classes each row on the way. The size is
 * zeroed first and set last, so a failure leaves the texture empty by its own test, whatever the
 * vectors still hold.
 */
#include "engine/render/RasterTexture.h"

#include <SDL.h>

namespace engine {

bool RasterTexture::Assign(const SDL_Surface* source) {
  width = 0;
  height = 0;
  if (!source || source->w <= 0 || source->h <= 0) return false;
  // The surface is only read; SDL's calls take it by non-const pointer.
  SDL_Surface* surface = const_cast<SDL_Surface*>(source);
  // A surface already in this format is read in place; otherwise a converted copy is made, which
  // must be freed at the end.
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  const bool lock = SDL_MUSTLOCK(argb);
  if (lock) SDL_LockSurface(argb);
  pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
  rows.resize(static_cast<std::size_t>(argb->h));
  for (int y = 0; y < argb->h; ++y) {
    // Pitch counts bytes and may include padding, so the row is found by byte address.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * argb->pitch);
    std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w);
    bool clear = true, opaque = true;
    for (int x = 0; x < argb->w; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      clear = clear && a == 0;
      opaque = opaque && a == 255;
      if (a == 255) {
        out[x] = p;
      } else if (a == 0) {
        out[x] = 0;
      } else {
        // Adding 127 rounds to nearest: 101 at alpha 128 gives 51, where plain division would give
        // 50.
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        out[x] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
      }
    }
    rows[static_cast<std::size_t>(y)] = clear ? Row::Clear : opaque ? Row::Opaque : Row::Mixed;
  }
  width = argb->w;
  height = argb->h;
  if (lock) SDL_UnlockSurface(argb);
  if (argb != surface) SDL_FreeSurface(argb);
  return true;
}

}  // namespace engine
