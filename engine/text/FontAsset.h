#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/text/FontFace.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

// A font family: its regular and bold faces, sharing one glyph atlas (one texture to draw).
class FontAsset {
 public:
  static constexpr const char* k_DefaultFamily = "DejaVuSans";
  static constexpr const char* k_FontDirectory = "/usr/share/fonts/truetype/dejavu";

  // Families by file name in the font directory ("DejaVuSans" opens DejaVuSans.ttf and
  // DejaVuSans-Bold.ttf), opened once and kept. An unknown family logs an error and gives the
  // default one; null only when no font can be opened at all.
  static std::shared_ptr<FontAsset> Get(std::string_view family);
  static std::shared_ptr<FontAsset> Open(const std::string& regularPath, const std::string& boldPath);

  const std::string& family() const { return family_; }
  FontFace& regular() const { return *regular_; }
  // The regular face when the family has no bold one.
  FontFace& bold() const { return bold_ ? *bold_ : *regular_; }
  FontFace& Face(bool isBold) const { return isBold ? bold() : regular(); }
  const GlyphAtlas& atlas() const { return *atlas_; }

 private:
  std::string family_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<FontFace> regular_;
  std::unique_ptr<FontFace> bold_;
};

}  // namespace engine
