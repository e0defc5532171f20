#pragma once

namespace engine {

// The asset kinds of pictures, for Assets::LoadAssetAsync<Sprite>:
//   "Sprite": the catalogue row's path is a PNG; the sprite is the whole file, named after it.
//   "SpriteAtlas": the row's path is an atlas document (see SpriteAtlas); a key "Atlas[name]"
//   gives that one sprite, whose path is the atlas's texture and whose rect is its place in it.
// The atlas alone, or a name it does not hold, fails with an error naming the key. Registered
// when the program starts; Register() puts them back (tests that replace them).
class SpriteAssetLoaders {
 public:
  static constexpr const char* k_SpriteKind = "Sprite";
  static constexpr const char* k_AtlasKind = "SpriteAtlas";

  static void Register();
};

}  // namespace engine
