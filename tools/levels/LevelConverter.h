#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Turns a level map made in the Tiled editor (its JSON form, .tmj) into the game's scene
// document: terrain paths, template instances with their field overrides and scene-event
// wiring, checkpoints and bots into the level controller, and the map's own settings. The
// conventions a map follows are in content/levels/README.md.
//
// Templates and component fields are checked against the content directory the engine reads
// (engine::Paths) and the registered component types, so a map that converts also loads.
class LevelConverter {
 public:
  struct Result {
    std::optional<nlohmann::json> scene;  // none as soon as any error was found
    std::vector<std::string> errors;      // each names the map, and the object by id and name
  };

  // `mapPath` names the map in the errors and anchors its file-typed properties; its file name
  // without the extension is the scene's name.
  static Result Convert(const nlohmann::json& map, const std::string& mapPath);
  static Result ConvertFile(const std::string& mapPath);

  // The scene a map converts to, under the content directory: "scenes/<map name>.json".
  static std::string ScenePathFor(const std::string& mapPath);
  // The scene's text as the tool writes it.
  static std::string SceneText(const nlohmann::json& scene);
};
