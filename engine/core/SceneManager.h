#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class ObjectStore;
class Engine;

// Single-scene loading by build index or path. A load happens at the end of the frame; a second
// request before then replaces the first. Order of a load: the old scene's objects are destroyed,
// the new scene becomes active, its objects are created and enabled, sceneLoaded runs, then starts.
// A scene whose file is missing or holds no scene document is not entered: the load logs an
// error and the active scene stays as it was.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  static SceneManager& Get();

  // False, with an error naming the index or path, when the build list has no such scene.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view path);
  const Scene& GetActiveScene() const { return active_; }
  bool loadPending() const { return pending_.has_value(); }
  // Runs a pending load now (end of frame; also used at boot).
  void ProcessPendingLoad();

  Event<const Scene&> sceneLoaded;
  // A load that was asked for and not entered (its document could not be had), with its build
  // index: whoever faded out for it can bring the current scene back.
  Event<int> sceneLoadRefused;

 private:
  void load(int buildIndex);
  Engine& engine_;
  Scene active_;
  std::optional<int> pending_;
};

}  // namespace engine
