#pragma once

#include <string>

#include "engine/assets/AssetEntry.h"

namespace engine {

// What a loader is given: the catalogue row, the key asked for and, for "atlas[sprite]" keys,
// the sprite's name.
struct AssetRequest {
  const AssetEntry& entry;
  std::string key;
  std::string subName;   // empty unless the key named a sub-asset
  std::string fullPath;  // the entry's path inside the content directory
};

}  // namespace engine
