/*
 * Turns catalogue addresses into terrain materials and texture paths, and picks the edge piece for
 * a segment from its outward normal. Loading and texture lookup both resolve addresses through the
 * same catalogue search, which uses the asset system's catalogue once that is initialized and
 * otherwise one read here. Loaded materials are remembered per engine through weak references, so
 * callers own them and the cache only lets them share.
 */
#include "engine/terrain/TerrainMaterial.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace engine {

ENGINE_REGISTER_DATA_ASSET(TerrainMaterial);

namespace {

// Kept by the engine, so every engine (every test) reads its own content.
struct TerrainMaterialCache : EngineSystem {
  std::optional<AssetCatalogue> catalogue;  // read here when the asset system has not read its own yet
  // An expired entry stays in the map until the next successful load of its address overwrites it.
  // The transparent comparator allows lookup by string_view without building a string.
  std::map<std::string, std::weak_ptr<TerrainMaterial>, std::less<>> materials;
};

TerrainMaterialCache* cache() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  if (auto* c = engine.GetSystem<TerrainMaterialCache>()) return c;
  return &engine.AddSystem(std::make_unique<TerrainMaterialCache>());
}

// A failed read yields an empty catalogue, which find() keeps like any other, so the file is not
// tried again on each lookup.
AssetCatalogue readCatalogue() {
  auto text = Files::ReadText(Paths::ContentFile(AssetCatalogue::k_DefaultPath));
  if (!text) {
    Log::Error("Terrain: the asset catalogue " + std::string(AssetCatalogue::k_DefaultPath) + " cannot be read");
    return AssetCatalogue();
  }
  return AssetCatalogue::Parse(*text, AssetCatalogue::k_DefaultPath);
}

const AssetEntry* find(std::string_view address) {
  if (Assets::IsInitialized()) return Assets::Catalogue().Find(address);
  TerrainMaterialCache* c = cache();
  if (!c) {
    static const AssetCatalogue k_Read = readCatalogue();
    return k_Read.Find(address);
  }
  if (!c->catalogue) c->catalogue = readCatalogue();
  return c->catalogue->Find(address);
}

}  // namespace

void TerrainMaterial::Fields(FieldIO& io) {
  io.Field("fillTexture", fillTexture);
  io.Field("fillScale", fillScale);
  io.Field("topTexture", topTexture);
  io.Field("leftTexture", leftTexture);
  io.Field("rightTexture", rightTexture);
  io.Field("bottomTexture", bottomTexture);
  io.Field("capTexture", capTexture);
  io.Field("topAngle", topAngle);
  io.Field("bottomAngle", bottomAngle);
  io.Field("edgeThickness", edgeThickness);
  io.Field("edgeOffset", edgeOffset);
  io.Field("tint", tint);
}

// With the default angles, (-1, 1) lies 45 degrees from straight up and gives Top, while (-2, 1)
// lies about 63 degrees and gives Left. Both limits are inclusive, and topAngle is tested first.
TerrainMaterial::Edge TerrainMaterial::EdgeFor(Vector2 n) const {
  const float length = n.magnitude();
  // Written as a negation so that a NaN length also ends here, as a zero normal does.
  if (!(length > 0.0f)) return Edge::Top;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  const float angle = std::acos(std::clamp(n.y / length, -1.0f, 1.0f)) * 57.2957795f;
  if (angle <= topAngle) return Edge::Top;
  if (angle >= bottomAngle) return Edge::Bottom;
  return n.x < 0.0f ? Edge::Left : Edge::Right;
}

const std::string& TerrainMaterial::TextureFor(Edge edge) const {
  switch (edge) {
    case Edge::Left: return leftTexture;
    case Edge::Right: return rightTexture;
    case Edge::Bottom: return bottomTexture;
    case Edge::Top: break;
  }
  return topTexture;
}

std::shared_ptr<TerrainMaterial> TerrainMaterial::Load(std::string_view address) {
  if (address.empty()) return nullptr;
  TerrainMaterialCache* c = cache();
  if (c) {
    if (auto it = c->materials.find(address); it != c->materials.end()) {
      // When the last holder has let go, lock() gives null and the material is read afresh below.
      if (auto held = it->second.lock()) return held;
    }
  }
  const std::string key(address);
  const AssetEntry* entry = find(address);
  if (!entry || entry->type != "DataAsset") {
    Log::Error("Terrain material '" + key + "' is not in the asset catalogue as a data asset");
    return nullptr;
  }
  auto text = Files::ReadText(Paths::ContentFile(entry->path));
  if (!text) {
    Log::Error("Terrain material '" + key + "': " + entry->path + " cannot be read");
    return nullptr;
  }
  // The cast also gives null for a data asset of another type, so one check covers both failures.
  auto material = std::dynamic_pointer_cast<TerrainMaterial>(DataAsset::FromJson(*text, entry->path));
  if (!material) {
    Log::Error("Terrain material '" + key + "': " + entry->path + " holds no terrain material");
    return nullptr;
  }
  // Without a current engine nothing is remembered, and each call reads the file again.
  if (c) c->materials[key] = material;
  return material;
}

std::string TerrainMaterial::TexturePath(std::string_view address) {
  // An unset texture is legitimate, so it returns empty without logging an error.
  if (address.empty()) return {};
  const AssetEntry* entry = find(address);
  if (!entry || entry->type != "Sprite") {
    Log::Error("Terrain texture '" + std::string(address) + "' is not in the asset catalogue as a sprite");
    return {};
  }
  return entry->path;
}

}  // namespace engine
