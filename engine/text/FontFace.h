#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/text/Glyph.h"

struct _TTF_Font;

namespace engine {

class GlyphAtlas;

// One font file opened at the sampling size. Layout at any other size scales its metrics, so a
// single atlas serves every size. Glyphs are rasterised into the atlas the first time they are
// asked for. Main thread only.
class FontFace {
 public:
  static constexpr int k_SampleSize = 48;

  // Null, with an error naming the file, when it cannot be opened.
  static std::unique_ptr<FontFace> Open(const std::string& path, GlyphAtlas& atlas);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // In pixels at the sampling size: ascent above the baseline, descent below it (both
  // positive) and the distance between baselines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineSkip() const { return lineSkip_; }

  // A missing character gives the replacement glyph.
  const Glyph& GetGlyph(char32_t codepoint);
  float Kerning(char32_t previous, char32_t next) const;

 private:
  FontFace(_TTF_Font* font, GlyphAtlas& atlas);
  Glyph rasterise(char32_t codepoint);

  _TTF_Font* font_;
  GlyphAtlas& atlas_;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineSkip_ = 0.0f;
  std::map<char32_t, Glyph> glyphs_;
};

}  // namespace engine
