#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetEntry.h"

namespace engine {

// The address table, read from content/assets/catalogue.json:
//
//   {"assets": [
//     {"address": "Managers/InputManager.prefab", "path": "templates/Managers/InputManager.json",
//      "type": "Template", "labels": []},
//     {"address": "AchievementIcons", "path": "sprites/AchievementIcons.json", "type": "SpriteAtlas"},
//     {"address": "ControllerRumble/HeroLandRumble.asset", "path": "rumble/HeroLandRumble.json",
//      "type": "DataAsset", "labels": ["Rumble"]}
//   ]}
//
// "address" is the key the game asks for, "path" is relative to the content directory, "type"
// picks the loader (see AssetLoaderRegistry), "labels" is optional. A row that is not valid or
// repeats an address is logged and skipped; the rest of the catalogue still loads.
class AssetCatalogue {
 public:
  static constexpr const char* k_DefaultPath = "assets/catalogue.json";

  // Never throws: a damaged document gives an empty catalogue and an error naming the source.
  static AssetCatalogue Parse(std::string_view text, const std::string& source);

  const AssetEntry* Find(std::string_view address) const;
  // In catalogue order.
  std::vector<const AssetEntry*> WithLabel(const std::string& label) const;
  const std::vector<AssetEntry>& entries() const { return entries_; }

 private:
  std::vector<AssetEntry> entries_;
};

}  // namespace engine
