#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// Named pictures cut out of one PNG, described by a JSON document in content:
//
//   {"texture": "sprites/AchievementIcons.png",
//    "pixelsPerUnit": 100,
//    "sprites": {
//      "bolt_1":    {"rect": [0, 0, 64, 64]},
//      "bolt_1_UN": {"rect": [64, 0, 64, 64], "pivot": [0.5, 0],
//                    "borderLeft": 8, "borderRight": 8, "borderTop": 8, "borderBottom": 8}
//    }}
//
// "texture" is relative to the content directory. Each sprite takes the fields of an authored
// Sprite other than "path" and "name": "rect" (pixels, y down from the top of the file, as
// [x, y, width, height] or an object) is required, "pivot" (default the centre), "pixelsPerUnit"
// (default the document's, else 100) and the slicing borders are optional. A sprite with no
// rectangle, or one that leaves the picture when its size is known, is logged and left out; the
// others still load. Loaded by address as "Atlas[sprite]" (see SpriteAssetLoaders).
class SpriteAtlas {
 public:
  // None, with an error naming the source, when the document is damaged or has no texture.
  static std::optional<SpriteAtlas> Parse(std::string_view json, const std::string& source);
  static std::optional<SpriteAtlas> Load(const std::string& contentPath);

  const std::string& texture() const { return texture_; }
  const std::vector<Sprite>& sprites() const { return sprites_; }
  const Sprite* Find(std::string_view name) const;

 private:
  std::string texture_;
  std::vector<Sprite> sprites_;
};

}  // namespace engine
