#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class ObjectStore;
class SceneBuildContext;
class Template;

// Builds objects from scene and template documents, and copies live objects.
// Bad input never stops a build: each fault logs the file and the place and is skipped.
//
// An object node: {"name", "id", "tag", "layer", "active", "position", "rotation", "scale",
//                  "components": [{"type": T, "enabled": b, fields...}], "children": [nodes]}
// or a template instance: {"template": path, those same keys as overrides,
//                  "set": [{"path": "Child/Grandchild", "component": T, "fields": {...}}]};
// an instance's "components" and "children" are added after the template root's own, and the
// added ones see the template's ids before the including document's.
// A scene document is {"objects": [nodes]}.
class SceneLoader {
 public:
  // Creation and enable callbacks run once every object of the document exists.
  static std::vector<GameObject*> BuildScene(ObjectStore& store, const nlohmann::json& document, const std::string& file);
  // Reads a scene file under the content directory; a missing or malformed one builds nothing.
  static std::vector<GameObject*> LoadSceneFile(ObjectStore& store, const std::string& contentPath);
  // The scene document of a file under the content directory, or none, with an error naming
  // the file, when it is missing, does not parse or is not {"objects": [...]}.
  static std::optional<nlohmann::json> ReadSceneDocument(const std::string& contentPath);

  static GameObject* Instantiate(ObjectStore& store, const Template& source, GameObject* parent,
                                 std::optional<Vector3> position = std::nullopt, float rotation = 0.0f);
  // A copy of the object and its children with their current field values; references inside
  // the copy point at the copy, references outside keep their target.
  static GameObject* Clone(ObjectStore& store, GameObject& original, GameObject* parent);

  // The object as a node, as Clone reads it.
  static nlohmann::json Serialize(GameObject& object, SceneBuildContext& context);
};

}  // namespace engine
