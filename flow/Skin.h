#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "flow/DefinedSkins.h"

// One skin the hero can wear: what it shows on the hero and on the level's bots, and the icon
// of the skins screen and of the unlock notification.
class Skin : public engine::DataAsset {
 public:
  DefinedSkins::ID ID = DefinedSkins::ID::Normal;
  engine::Template trailRenderer;
  engine::Template ambientParticles;
  engine::Template footParticles;
  std::string grappleCordMaterial;
  engine::Template hipAttachment;
  DefinedSkins::BatteryBotSkins BatteryBotSkin = DefinedSkins::BatteryBotSkins::Normal;
  engine::Sprite ButtonIcon;

  void Fields(engine::FieldIO& io) override;

  // False for the default skin; true when the save holds no unlocked set or the set lacks it.
  bool isLocked() const;

  // The asset document at a content path, read once and shared. None (with an error naming the
  // path) when it cannot be used.
  static std::shared_ptr<Skin> Load(const std::string& path);
  const std::string& sourcePath() const { return sourcePath_; }

 private:
  std::string sourcePath_;
};

namespace engine {

// Authored skin fields hold the asset's content path.
template <>
struct FieldCodec<std::shared_ptr<Skin>> {
  static void Read(FieldIO& io, const nlohmann::json& j, std::shared_ptr<Skin>& v, const std::string& where) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) {
      io.Error(where, std::string("expected a skin asset path, found ") + j.type_name());
      return;
    }
    v = Skin::Load(j.get<std::string>());
    if (!v) io.Error(where, "skin asset '" + j.get<std::string>() + "' could not be loaded");
  }
  static void Write(FieldIO&, nlohmann::json& j, const std::shared_ptr<Skin>& v) {
    if (v && !v->sourcePath().empty()) {
      j = v->sourcePath();
    } else {
      j = nullptr;
    }
  }
};

}  // namespace engine
