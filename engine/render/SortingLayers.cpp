/*
 * Keeps one program-wide list of sorting layer names and turns a name into its position there,
 * which is its back-to-front index. LoadFile parses a JSON document and passes the names it
 * accepts to SetNames, which replaces the list; a load that fails returns before that, so the list
 * stays as it was.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/files/Paths.h"

namespace engine {
namespace {
struct State {
  // Used only when the content file cannot be read; the file is the authority.
  std::vector<std::string> names{"Far Background", "Near Background", "Props", "Default", "Near Foreground", "UI"};
  std::set<std::string, std::less<>> warned;
};
// Built on the first call, so a lookup made while other files' statics are still being constructed
// already finds the built-in list.
State& state() {
  static State s;
  return s;
}
}  // namespace

bool SortingLayers::LoadDefault() { return LoadFile(Paths::ContentFile("render/sorting-layers.json")); }

bool SortingLayers::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Warning("Sorting layers: cannot read " + path + "; the built-in list is used");
    return false;
  }
  // With exceptions turned off, a damaged document comes back as a discarded value, which the next
  // test catches.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array()) {
    Log::Error("Sorting layers: " + path + " is not an object with a \"layers\" list of names");
    return false;
  }
  std::vector<std::string> names;
  for (const auto& entry : doc["layers"]) {
    if (!entry.is_string()) {
      Log::Error("Sorting layers: " + path + " holds a layer that is not a name; it is skipped");
      continue;
    }
    names.push_back(entry.get<std::string>());
  }
  // IndexOf falls back on "Default", so a loaded list must hold it. Adding it at the front moves
  // the others up by one: Props, UI becomes Default 0, Props 1, UI 2.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) {
    Log::Error("Sorting layers: " + path + " has no \"Default\" layer; it is added first");
    names.insert(names.begin(), "Default");
  }
  SetNames(std::move(names));
  return true;
}

void SortingLayers::SetNames(std::vector<std::string> names) {
  state().names = std::move(names);
  // A name unknown to the old list may be unknown to the new one too, and then deserves a new
  // warning.
  state().warned.clear();
}

const std::vector<std::string>& SortingLayers::Names() { return state().names; }

bool SortingLayers::Exists(std::string_view name) {
  const auto& names = state().names;
  return std::find(names.begin(), names.end(), name) != names.end();
}

int SortingLayers::IndexOf(std::string_view name) {
  const auto& names = state().names;
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  if (state().warned.insert(std::string(name)).second)
    Log::Warning("Unknown sorting layer \"" + std::string(name) + "\"; drawn in \"Default\"");
  // SetNames takes lists without "Default" as well; unknown names then sort at index 0.
  auto fallback = std::find(names.begin(), names.end(), "Default");
  return fallback == names.end() ? 0 : static_cast<int>(fallback - names.begin());
}

}  // namespace engine
