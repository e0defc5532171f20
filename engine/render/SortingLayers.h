#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's sorting layers, back to front, from content/render/sorting-layers.json.
class SortingLayers {
 public:
  static bool LoadDefault();
  static bool LoadFile(const std::string& path);
  static void SetNames(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  // Back-to-front index; an unknown name logs a warning (once per name) and sorts as "Default".
  static int IndexOf(std::string_view name);
  static bool Exists(std::string_view name);
};

}  // namespace engine
