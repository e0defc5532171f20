#pragma once

#include <string>
#include <vector>

namespace engine {

// One row of the asset catalogue: where an address's content lives and what kind of asset it is.
struct AssetEntry {
  std::string address;
  std::string path;  // relative to the content directory
  std::string type;  // the loader kind, e.g. "Template", "DataAsset", "Sprite", "SpriteAtlas"
  std::vector<std::string> labels;

  bool HasLabel(const std::string& label) const;
};

}  // namespace engine
