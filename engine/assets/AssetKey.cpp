#include "engine/assets/AssetKey.h"

namespace engine {

AssetKey AssetKey::Parse(std::string_view key) {
  AssetKey parsed;
  // Only a key that ends in ']' with a '[' before it names a sub-asset; anything else is a plain address.
  if (key.size() >= 3 && key.back() == ']') {
    auto open = key.rfind('[');
    if (open != std::string_view::npos && open > 0 && open + 1 < key.size() - 1) {
      parsed.address = std::string(key.substr(0, open));
      parsed.subName = std::string(key.substr(open + 1, key.size() - open - 2));
      return parsed;
    }
  }
  parsed.address = std::string(key);
  return parsed;
}

}  // namespace engine
