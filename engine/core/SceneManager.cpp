/*
 * Swaps one scene for another in two steps. A request merely notes a build index;
 * ProcessPendingLoad later takes it and load does the work, so the objects of the current scene
 * outlive the call that asked for the change. The new document is read before anything is
 * destroyed.
 */
#include "engine/core/SceneManager.h"

#include <optional>
#include <string>

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/SceneLoader.h"

namespace engine {

SceneManager& SceneManager::Get() { return Engine::Current().scenes(); }

// A refused index leaves an earlier pending request in place.
bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= BuildSettings::SceneCount()) {
    Log::Error("Cannot load scene with build index " + std::to_string(buildIndex) + ": the build list has " +
               std::to_string(BuildSettings::SceneCount()) + " scenes");
    return false;
  }
  pending_ = buildIndex;
  return true;
}

bool SceneManager::LoadScene(std::string_view path) {
  int index = BuildSettings::BuildIndexByPath(path);
  if (index < 0) {
    Log::Error("Cannot load scene '" + std::string(path) + "': it is not in the build list");
    return false;
  }
  return LoadScene(index);
}

void SceneManager::ProcessPendingLoad() {
  if (!pending_) return;
  int index = *pending_;
  // Cleared before the load, so a request made by a callback during it is kept for the next call.
  pending_.reset();
  load(index);
}

void SceneManager::load(int buildIndex) {
  // Read before anything is torn down: a scene whose document cannot be had is not entered.
  const std::string path = BuildSettings::ScenePath(buildIndex);
  std::optional<nlohmann::json> document = SceneLoader::ReadSceneDocument(path);
  if (!document) {
    Log::Error("Cannot load scene '" + BuildSettings::SceneName(buildIndex) + "': its file " + path +
               " holds no scene; staying in '" + active_.name + "'");
    sceneLoadRefused.Invoke(buildIndex);
    return;
  }
  ObjectStore& objects = engine_.objects();
  objects.DestroySceneObjects();
  objects.NextSceneGeneration();
  // Set before the build, so code that runs while objects are created already sees the new scene
  // as active.
  active_ = Scene{buildIndex, BuildSettings::SceneName(buildIndex), path};
  SceneLoader::BuildScene(objects, *document, active_.path);
  Log::Info("Loaded scene '" + active_.name + "' (build index " + std::to_string(buildIndex) + ")");
  engine_.notifySceneLoaded();
  sceneLoaded.Invoke(active_);
  objects.RunStarts();
}

}  // namespace engine
