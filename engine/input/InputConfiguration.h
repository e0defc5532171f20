#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/ControllerMap.h"
#include "engine/input/HardwareJoystickDefinition.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputBehavior.h"

namespace engine {

class Controller;

// The authored input data: actions, map categories, layouts, players, behaviours, default maps
// and known controller models (content/input/actions.json and default-maps.json).
class InputConfiguration {
 public:
  struct Category {
    int id = 0;
    std::string name;
    bool userAssignable = true;
  };
  struct Layout {
    ControllerType controllerType = ControllerType::Keyboard;
    int id = 0;
    std::string name;
  };
  struct PlayerDefinition {
    int id = 0;
    std::string name;
    bool startWithKeyboard = false;
    bool startWithMouse = false;
    bool assignJoysticks = false;
    bool startWithTouch = false;
  };
  // A default map for a controller kind: a controller type and, for joysticks, a model GUID
  // (the empty GUID: any model without its own).
  struct DefaultMap {
    ControllerType controllerType = ControllerType::Keyboard;
    Guid hardwareGuid;
    int categoryId = 0;
    int layoutId = 0;
    bool enabled = true;
    nlohmann::json bindings = nlohmann::json::array();
  };

  // Reads the two documents; false (logged, with what could be read kept) when one is damaged.
  bool LoadFromDirectory(const std::string& directory);
  // The names are the documents' files, for the log.
  bool LoadFromJson(std::string_view actionsJson, std::string_view defaultMapsJson,
                    const std::string& actionsName = "the action document",
                    const std::string& defaultMapsName = "the default-map document");

  std::vector<InputAction> actions;
  std::vector<Category> categories;
  std::vector<Layout> layouts;
  std::vector<PlayerDefinition> players;
  std::vector<InputBehavior> inputBehaviors;
  std::vector<DefaultMap> defaultMaps;
  std::vector<HardwareJoystickDefinition> joystickDefinitions;
  bool autoAssignJoysticks = true;

  const InputAction* FindAction(int id) const;
  const InputAction* FindAction(std::string_view name) const;
  const Category* FindCategory(int id) const;
  const Category* FindCategory(std::string_view name) const;
  std::vector<int> LayoutIds(ControllerType type) const;
  const HardwareJoystickDefinition* FindJoystickDefinition(const Guid& guid) const;

  // The default map for this controller, category and layout, with element names resolved
  // against the controller; nullptr when there is none.
  std::unique_ptr<ControllerMap> CreateDefaultMap(const Controller& controller, int categoryId, int layoutId) const;

 private:
  bool parseActions(const nlohmann::json& j);
  bool parseDefaultMaps(const nlohmann::json& j);
};

}  // namespace engine
