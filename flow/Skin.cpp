/*
 * Skins are read from content files and kept in a map for the rest of the run, so later loads of a
 * path share one object. Whether a skin is locked is looked up in the save at each call.
 */
#include "flow/Skin.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "flow/Managers/GameManager.h"

ENGINE_REGISTER_DATA_ASSET(Skin);

void Skin::Fields(engine::FieldIO& io) {
  io.Field("ID", ID);
  io.Field("trailRenderer", trailRenderer);
  io.Field("ambientParticles", ambientParticles);
  io.Field("footParticles", footParticles);
  io.Field("grappleCordMaterial", grappleCordMaterial);
  io.Field("hipAttachment", hipAttachment);
  io.Field("BatteryBotSkin", BatteryBotSkin);
  io.Field("ButtonIcon", ButtonIcon);
}

bool Skin::isLocked() const {
  if (ID == DefinedSkins::ID::Normal) return false;
  const GameSaveData* save = GameManager::instance ? GameManager::instance->GameData() : nullptr;
  if (!save || !save->UNLOCKED_SKINS) return true;
  return !save->UNLOCKED_SKINS->Contains(static_cast<int>(ID));
}

std::shared_ptr<Skin> Skin::Load(const std::string& path) {
  static std::map<std::string, std::shared_ptr<Skin>, std::less<>> loaded;
  if (auto it = loaded.find(path); it != loaded.end()) return it->second;
  auto text = engine::Files::ReadText(engine::Paths::ContentFile(path));
  if (!text) {
    engine::Log::Error("Skin asset not found: " + path);
    return nullptr;
  }
  // An asset of another type becomes null in the cast, so it ends in the error below.
  auto asset = std::dynamic_pointer_cast<Skin>(engine::DataAsset::FromJson(*text, path));
  if (!asset) {
    engine::Log::Error("Skin asset '" + path + "' is not a Skin");
    return nullptr;
  }
  // FieldCodec writes a skin as this path; left empty, it would write null.
  asset->sourcePath_ = path;
  // Only successes are stored, so a path that failed is read again at the next call.
  loaded.emplace(path, asset);
  return asset;
}
