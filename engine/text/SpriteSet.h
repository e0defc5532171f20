#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/text/SpriteGlyph.h"

namespace engine {

// The inline pictures a text can name (controller glyphs, icons); loadable by address as a
// data asset of type "SpriteSet".
class SpriteSet : public DataAsset {
 public:
  std::vector<SpriteGlyph> sprites;

  void Fields(FieldIO& io) override { io.Field("sprites", sprites); }
  // The first sprite with the name; null when there is none.
  const SpriteGlyph* Find(std::string_view name) const;
};

}  // namespace engine
