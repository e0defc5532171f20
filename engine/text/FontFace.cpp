/*
 * Opens a font through SDL_ttf and turns its characters into atlas pictures with metrics at one
 * sampling size. GetGlyph caches by the character asked for and calls rasterise on a miss, which
 * renders the character, trims it to its inked box and copies that into the atlas. The atlas is
 * held by reference, so it must stay alive as long as glyphs are requested.
 */
#include "engine/text/FontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, GlyphAtlas& atlas) {
  // Each face holds one reference on the library: TTF_Init and TTF_Quit count.
  if (TTF_Init() != 0) {
    Log::Error(std::string("The font library could not start: ") + TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), k_SampleSize);
  if (!font) {
    Log::Error("Font " + path + " could not be opened: " + TTF_GetError());
    // Gives back the reference taken above, since no FontFace exists yet whose destructor would
    // release it.
    TTF_Quit();
    return nullptr;
  }
  return std::unique_ptr<FontFace>(new FontFace(font, atlas));
}

FontFace::FontFace(TTF_Font* font, GlyphAtlas& atlas) : font_(font), atlas_(atlas) {
  // Unhinted outlines scale evenly to every size the layout asks for.
  TTF_SetFontHinting(font_, TTF_HINTING_NONE);
  ascent_ = static_cast<float>(TTF_FontAscent(font_));
  // SDL_ttf reports the descent as a negative number, so -12 is stored as 12.
  descent_ = static_cast<float>(-TTF_FontDescent(font_));
  lineSkip_ = static_cast<float>(TTF_FontLineSkip(font_));
}

FontFace::~FontFace() {
  // The font must be closed while the library is still running, so this comes before TTF_Quit.
  TTF_CloseFont(font_);
  TTF_Quit();
}

const Glyph& FontFace::GetGlyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  char32_t drawn = codepoint;
  if (!TTF_GlyphIsProvided32(font_, codepoint)) drawn = TTF_GlyphIsProvided32(font_, 0xFFFD) ? 0xFFFD : U'?';
  Glyph g = rasterise(drawn);
  // The entry keeps the character asked for, not the replacement drawn, so the fallback search
  // runs once per character.
  g.codepoint = codepoint;
  // Adding to a std::map moves no existing entry, so references returned earlier stay valid.
  return glyphs_.emplace(codepoint, g).first->second;
}

Glyph FontFace::rasterise(char32_t codepoint) {
  Glyph g;
  g.codepoint = codepoint;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return g;
  g.advance = static_cast<float>(advance);
  // A space leaves here with its advance set, so it still moves the pen.
  if (maxX <= minX || maxY <= minY) return g;  // no ink

  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return g;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return g;

  // The library draws the glyph in a line-high cell with the pen at the left (moved right by
  // any negative bearing) and the baseline at the ascent; keep only the inked part.
  const int originX = std::max(0, -minX);
  const int originY = TTF_FontAscent(font_);
  int left = rgba->w, right = -1, top = rgba->h, bottom = -1;
  SDL_LockSurface(rgba);
  const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    const Uint8* row = pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  SDL_UnlockSurface(rgba);
  if (right >= left && bottom >= top) {
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    g.atlasRect = atlas_.Add(*rgba, left, top, w, h);
    // With a minimum x of -3 the pen sits at column 3, so ink starting in column 0 gives a bearing
    // of -3.
    g.bearingX = static_cast<float>(left - originX);
    // With an ascent of 45, ink starting at row 10 gives a top of 35 above the baseline.
    g.top = static_cast<float>(originY - top);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
  }
  SDL_FreeSurface(rgba);
  return g;
}

float FontFace::Kerning(char32_t previous, char32_t next) const {
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, previous, next));
}

}  // namespace engine
