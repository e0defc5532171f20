/*
 * Makes Sprite objects for asset requests, either from a whole picture or from one named piece of
 * an atlas. Both loaders are registered under their kinds while the program's statics are
 * constructed, and each reports a failure by returning null. Atlas requests go through a cache of
 * parsed documents, checked against the file's write time on each request.
 */
#include "engine/render/SpriteAssetLoaders.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/assets/AssetLoaderRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {
namespace {

std::shared_ptr<Sprite> loadSprite(const AssetRequest& request) {
  if (!request.subName.empty()) {
    Log::Error("Sprite '" + request.key + "' names a part of a single picture, which has none");
    return nullptr;
  }
  // The lookup both proves that the picture can be read and supplies the rectangle below.
  const std::optional<Vector2> size = RenderSystem::TextureSize(request.entry.path);
  if (!size) {
    Log::Error("Sprite '" + request.key + "': " + request.entry.path + " is missing or not a PNG");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>(Sprite::FromPath(request.entry.path));
  // With the rectangle filled in, SpriteRenderer can work out the sprite's size without asking for
  // the texture's.
  sprite->rect = {0.0f, 0.0f, size->x, size->y};
  return sprite;
}

// Parsed atlases by file, kept while the file is unchanged: the many sprites of one atlas read
// it (and log its faults) once.
std::shared_ptr<const SpriteAtlas> atlasFor(const AssetRequest& request) {
  struct Parsed {
    std::filesystem::file_time_type stamp;
    std::shared_ptr<const SpriteAtlas> atlas;
  };
  static std::map<std::string, Parsed> cache;
  std::error_code error;
  const auto stamp = std::filesystem::last_write_time(request.fullPath, error);
  auto it = cache.find(request.fullPath);
  // When the write time cannot be read there is nothing to compare, so the document is parsed
  // again and the result is not stored.
  if (!error && it != cache.end() && it->second.stamp == stamp) return it->second.atlas;
  std::optional<SpriteAtlas> atlas = SpriteAtlas::Load(request.entry.path);
  if (!atlas) {
    // The entry describes an older state of the file; a failed load is not remembered, so the next
    // request tries again.
    if (it != cache.end()) cache.erase(it);
    return nullptr;
  }
  // Shared ownership keeps an atlas alive for a caller that still holds it when a newer parse
  // replaces the cache entry.
  auto shared = std::make_shared<const SpriteAtlas>(std::move(*atlas));
  if (!error) cache[request.fullPath] = Parsed{stamp, shared};
  return shared;
}

std::shared_ptr<Sprite> loadAtlasSprite(const AssetRequest& request) {
  if (request.subName.empty()) {
    Log::Error("Asset '" + request.key + "' is a sprite atlas; ask for one of its sprites as '" + request.key +
               "[name]'");
    return nullptr;
  }
  const std::shared_ptr<const SpriteAtlas> atlas = atlasFor(request);
  if (!atlas) return nullptr;
  const Sprite* found = atlas->Find(request.subName);
  if (!found) {
    Log::Error("Sprite atlas '" + request.entry.address + "' has no sprite named '" + request.subName + "'");
    return nullptr;
  }
  // The caller gets its own copy, so changing it leaves the cached atlas and later requests
  // untouched.
  return std::make_shared<Sprite>(*found);
}

// The constant exists only for its initializer, which performs the registration before the program
// asks for sprites.
const bool k_registered [[maybe_unused]] = [] {
  SpriteAssetLoaders::Register();
  return true;
}();

}  // namespace

void SpriteAssetLoaders::Register() {
  AssetLoaderRegistry::Register<Sprite>(k_SpriteKind, loadSprite);
  AssetLoaderRegistry::Register<Sprite>(k_AtlasKind, loadAtlasSprite);
}

}  // namespace engine
