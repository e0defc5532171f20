/*
 * Reads and writes the fields of an attack and loads attack assets by content path. Load keeps one
 * shared object per path for the rest of the run, so a change made to it is seen by every holder.
 */
#include "hero/Attacks/AttackData.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

ENGINE_REGISTER_DATA_ASSET(AttackData);

void AttackData::Fields(engine::FieldIO& io) {
  io.Field("animationName", animationName);
  io.Field("projectile", projectile);
  io.Field("damage", damage);
  io.Field("knockback", knockback);
  io.Field("stunTime", stunTime);
  io.Field("interruptable", interruptable);
  io.Field("overrideVelocity", overrideVelocity);
  io.Field("useSFX", useSFX);
  io.Field("movement", movement);
  io.Field("manaUse", manaUse);
  io.Field("strikeSFX", strikeSFX);
  io.Field("movementOnStrike", movementOnStrike);
  io.Field("particlesOnStrike", particlesOnStrike);
  io.Field("hitSFX", hitSFX);
  io.Field("particles", particles);
  io.Field("attackType", attackType);
  io.Field("isAirAttack", isAirAttack);
}

// The base attack refuses any input; a derived type overrides this to answer to one.
bool AttackData::Reason(const InputData& /*input*/) { return false; }

std::shared_ptr<AttackData> AttackData::Load(const std::string& path) {
  static std::map<std::string, std::shared_ptr<AttackData>, std::less<>> loaded;
  // The key is the exact text of the path, so two spellings of one file would give two objects.
  if (auto it = loaded.find(path); it != loaded.end()) return it->second;
  auto text = engine::Files::ReadText(engine::Paths::ContentFile(path));
  if (!text) {
    engine::Log::Error("Attack asset not found: " + path);
    return nullptr;
  }
  auto asset = std::dynamic_pointer_cast<AttackData>(engine::DataAsset::FromJson(*text, path));
  if (!asset) {
    // Reached both when the document gives no asset and when it gives one of another type.
    // Failures are not stored, so the next request reads the file again.
    engine::Log::Error("Asset " + path + " is not an attack");
    return nullptr;
  }
  asset->sourcePath_ = path;
  loaded.emplace(path, asset);
  return asset;
}
