#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"

namespace level_test {

// The scene files the level tests are played on, beside these tests (found from the source tree,
// not from where the tests run: ctest runs them from the build's test directory).
inline std::filesystem::path FixturePath(const std::string& name) {
  // From the source tree's root, not __FILE__: a compiler cache may hand out relative names.
  return std::filesystem::path(VELMORA_SOURCE_DIR) / "tests" / "level" / "fixtures" / name;
}

// Builds a fixture scene into the running engine; its root objects by name.
inline std::vector<engine::GameObject*> BuildFixture(const std::string& name) {
  std::ifstream in(FixturePath(name));
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded()) return {};
  return engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), document, name);
}

inline engine::GameObject* Named(const std::vector<engine::GameObject*>& roots, const std::string& name) {
  for (engine::GameObject* g : roots) {
    if (g && g->name == name) return g;
  }
  return nullptr;
}

}  // namespace level_test
