#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The build's ordered scene list (content/scenes/build.json). Paths are relative to the
// content directory, e.g. "scenes/01.01 Assembly Line.json"; a scene's name is its file name
// without the extension.
class BuildSettings {
 public:
  static void SetScenes(std::vector<std::string> paths);
  // Reads {"scenes": [paths...]} from the file; logs and keeps the old list on failure.
  static bool LoadFromFile(const std::string& file);

  static int SceneCount();
  // -1 when the path is not in the list.
  static int BuildIndexByPath(std::string_view path);
  // "" when the index is out of range.
  static std::string ScenePath(int buildIndex);
  static std::string SceneName(int buildIndex);
  static std::string NameFromPath(std::string_view path);
};

}  // namespace engine
