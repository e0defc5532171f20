#pragma once

#include <string>
#include <string_view>
#include <utility>

// A link to a scene, as every field that names a scene to load stores it: the scene's path in
// the build's scene list.
class SceneReference {
 public:
  // Serialised as written; empty when constructed.
  std::string scenePath;

  SceneReference() = default;
  explicit SceneReference(std::string path) : scenePath(std::move(path)) {}

  const std::string& ScenePath() const { return scenePath; }
  void SetScenePath(std::string path) { scenePath = std::move(path); }

  // Reads as its path wherever text is expected.
  operator const std::string&() const { return scenePath; }  // NOLINT(google-explicit-constructor)
  operator std::string_view() const { return scenePath; }      // NOLINT(google-explicit-constructor)

  // Serialisation callbacks: the path is stored as is, so there is nothing to prepare or repair.
  void OnBeforeSerialize();
  void OnAfterDeserialize();
};
