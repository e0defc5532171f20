/*
 * Keeps the ordered scene list and converts between build index, path and name. A scene's position
 * in the list is its build index, so the order of the loaded file decides the indices.
 */
#include "engine/core/BuildSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<std::string>& scenes() {
  static std::vector<std::string> list;
  return list;
}
}  // namespace

void BuildSettings::SetScenes(std::vector<std::string> paths) { scenes() = std::move(paths); }

bool BuildSettings::LoadFromFile(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Error("Build scene list not found: " + file);
    return false;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which the next test
  // catches.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    Log::Error("Build scene list " + file + " is not {\"scenes\": [paths]}");
    return false;
  }
  std::vector<std::string> paths;
  for (const auto& entry : doc["scenes"]) {
    if (!entry.is_string()) {
      Log::Error("Build scene list " + file + ": an entry is not a path string; skipped");
      // A skipped entry takes no index: from ["a", 5, "b"], "b" gets index 1.
      continue;
    }
    paths.push_back(entry.get<std::string>());
  }
  SetScenes(std::move(paths));
  return true;
}

int BuildSettings::SceneCount() { return static_cast<int>(scenes().size()); }

int BuildSettings::BuildIndexByPath(std::string_view path) {
  const auto& list = scenes();
  for (size_t i = 0; i < list.size(); ++i) {
    // For a path listed twice the first index is returned.
    if (list[i] == path) return static_cast<int>(i);
  }
  return -1;
}

std::string BuildSettings::ScenePath(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
  return scenes()[static_cast<size_t>(buildIndex)];
}

// An index out of range gives an empty path and so an empty name.
std::string BuildSettings::SceneName(int buildIndex) { return NameFromPath(ScenePath(buildIndex)); }

std::string BuildSettings::NameFromPath(std::string_view path) {
  auto slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = file.find_last_of('.');
  // Only the last extension goes: "scenes/01.01 Assembly Line.json" becomes "01.01 Assembly Line".
  // A dot in first place is kept, so ".json" stays whole.
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace engine
