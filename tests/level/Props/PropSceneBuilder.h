#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/SceneLoader.h"

namespace prop_test {

// Builds scene objects from their JSON into the running engine, as a scene file would; the roots
// in order.
inline std::vector<engine::GameObject*> Build(const nlohmann::json& objects, const std::string& name = "props test") {
  return engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), nlohmann::json{{"objects", objects}}, name);
}

inline engine::GameObject* BuildOne(const nlohmann::json& object) {
  std::vector<engine::GameObject*> roots = Build(nlohmann::json::array({object}));
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace prop_test
