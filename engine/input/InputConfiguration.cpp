/*
 * Reads the action and default-map documents into plain lists, looks entries up in them, and
 * builds a controller's default map on request. Actions must be parsed before default maps,
 * because both refer to categories by name and the names become ids while loading. Bindings stay
 * as JSON until CreateDefaultMap has a real controller to resolve their elements against. A bad
 * entry is logged and skipped, so one mistake does not cost the rest of the document. Pointers
 * returned by the Find methods point into the lists and do not survive another load.
 */
#include "engine/input/InputConfiguration.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/input/Controller.h"

namespace engine {
namespace {
using nlohmann::json;

// These readers return the fallback both for a missing key and for a value of another type, so the
// parsing code needs no exception handling for mistyped fields.
std::string text(const json& j, const char* key, const std::string& fallback = {}) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
}
// Only whole JSON numbers count: 2 is read as 2, but 2.0 is a floating-point value and gives the
// fallback.
int integer(const json& j, const char* key, int fallback) {
  return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : fallback;
}
bool flag(const json& j, const char* key, bool fallback) {
  return j.contains(key) && j[key].is_boolean() ? j[key].get<bool>() : fallback;
}
float number(const json& j, const char* key, float fallback) {
  return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}
// Returns a reference, either into j or to a shared empty array, so a loop over a missing list
// simply runs zero times. The result must not outlive j.
const json& array(const json& j, const char* key) {
  static const json k_Empty = json::array();
  return j.is_object() && j.contains(key) && j[key].is_array() ? j[key] : k_Empty;
}
}  // namespace

bool InputConfiguration::LoadFromDirectory(const std::string& directory) {
  std::string actionsText, mapsText;
  const std::string actionsPath = directory + "/actions.json";
  const std::string mapsPath = directory + "/default-maps.json";
  auto a = Files::ReadText(actionsPath);
  auto m = Files::ReadText(mapsPath);
  if (!a) Log::Error("Input configuration: cannot read " + actionsPath);
  if (!m) Log::Error("Input configuration: cannot read " + mapsPath);
  // An unreadable file is replaced by an empty object, so the other document is still loaded. That
  // object parses without error and empties its lists, which is why the return below also checks
  // that both files were read.
  const bool ok = LoadFromJson(a ? *a : std::string("{}"), m ? *m : std::string("{}"), actionsPath, mapsPath);
  return ok && a && m;
}

bool InputConfiguration::LoadFromJson(std::string_view actionsJson, std::string_view defaultMapsJson,
                                      const std::string& actionsName, const std::string& defaultMapsName) {
  auto a = json::parse(actionsJson, nullptr, false);
  auto m = json::parse(defaultMapsJson, nullptr, false);
  bool ok = true;
  if (a.is_discarded() || !a.is_object()) {
    Log::Error("Input configuration: " + actionsName + " does not parse");
    ok = false;
  } else {
    // The parse call stands before ok so that short-circuiting can never skip it. The same order
    // below loads the default maps even after the actions have failed.
    ok = parseActions(a) && ok;
  }
  if (m.is_discarded() || !m.is_object()) {
    Log::Error("Input configuration: " + defaultMapsName + " does not parse");
    ok = false;
  } else {
    ok = parseDefaultMaps(m) && ok;
  }
  return ok;
}

bool InputConfiguration::parseActions(const json& j) {
  bool ok = true;
  // Categories are filled before actions because each action looks up its category here. Each list
  // is cleared before it is filled, so loading again replaces entries instead of adding to them.
  categories.clear();
  for (const auto& c : array(j, "categories")) {
    if (!c.is_object()) continue;
    categories.push_back({integer(c, "id", 0), text(c, "name"), flag(c, "userAssignable", true)});
  }
  layouts.clear();
  for (const auto& l : array(j, "layouts")) {
    if (!l.is_object()) continue;
    auto type = ParseControllerType(text(l, "controllerType"));
    if (!type) {
      Log::Warning("Input configuration: a layout names an unknown controller type '" + text(l, "controllerType") + "'");
      ok = false;
      continue;
    }
    layouts.push_back({*type, integer(l, "id", 0), text(l, "name", "Default")});
  }
  actions.clear();
  for (const auto& e : array(j, "actions")) {
    if (!e.is_object()) continue;
    InputAction action;
    action.id = integer(e, "id", -1);
    action.name = text(e, "name");
    // An action without its own descriptive name shows its plain name.
    action.descriptiveName = text(e, "descriptiveName", action.name);
    const std::string category = text(e, "category", "Default");
    // An action that gives no category needs one called "Default" in the list above, or it is
    // skipped.
    const auto* cat = FindCategory(category);
    const std::string type = text(e, "type", "Button");
    // The last test rejects a repeated id, so the first action with an id wins. Names are not
    // checked for repeats, and a lookup by name gives the first match.
    if (action.id < 0 || action.name.empty() || !cat || (type != "Axis" && type != "Button") || FindAction(action.id)) {
      Log::Warning("Input configuration: action '" + action.name + "' (id " + std::to_string(action.id) +
                   ") has a bad id, category or type and was skipped");
      ok = false;
      continue;
    }
    action.categoryId = cat->id;
    action.type = type == "Axis" ? InputAction::Type::Axis : InputAction::Type::Button;
    action.userAssignable = flag(e, "userAssignable", true);
    actions.push_back(action);
  }
  players.clear();
  for (const auto& p : array(j, "players")) {
    if (!p.is_object()) continue;
    // The values follow the member order of PlayerDefinition; four of them are bools, so a swapped
    // pair would still compile.
    players.push_back({integer(p, "id", 0), text(p, "name"), flag(p, "startWithKeyboard", false), flag(p, "startWithMouse", false),
                       flag(p, "assignJoysticks", false), flag(p, "startWithTouch", false)});
  }
  inputBehaviors.clear();
  for (const auto& b : array(j, "inputBehaviors")) {
    if (!b.is_object()) continue;
    InputBehavior behavior;
    behavior.id = integer(b, "id", 0);
    behavior.name = text(b, "name", "Default");
    // The freshly made behaviour supplies the fallbacks, so the defaults are kept in one place,
    // the class itself.
    behavior.joystickAxisSensitivity = number(b, "joystickAxisSensitivity", behavior.joystickAxisSensitivity);
    behavior.mouseXYAxisSensitivity = number(b, "mouseXYAxisSensitivity", behavior.mouseXYAxisSensitivity);
    behavior.digitalAxisGravity = number(b, "digitalAxisGravity", behavior.digitalAxisGravity);
    behavior.digitalAxisSensitivity = number(b, "digitalAxisSensitivity", behavior.digitalAxisSensitivity);
    behavior.digitalAxisSnap = flag(b, "digitalAxisSnap", behavior.digitalAxisSnap);
    behavior.buttonDeadZone = number(b, "buttonDeadZone", behavior.buttonDeadZone);
    inputBehaviors.push_back(behavior);
  }
  joystickDefinitions.clear();
  for (const auto& d : array(j, "joystickDefinitions")) {
    if (!d.is_object()) continue;
    HardwareJoystickDefinition def;
    auto guid = Guid::Parse(text(d, "guid"));
    if (!guid) {
      Log::Warning("Input configuration: joystick definition '" + text(d, "controllerName") + "' has a bad GUID");
      ok = false;
      continue;
    }
    def.guid = *guid;
    def.controllerName = text(d, "controllerName");
    for (const auto& e : array(d, "elements")) {
      if (!e.is_object()) continue;
      // Only the exact text "Axis" makes an axis; a missing or different type gives a button.
      def.elements.push_back({integer(e, "id", -1), text(e, "name"),
                              text(e, "type") == "Axis" ? ControllerElementType::Axis : ControllerElementType::Button});
    }
    joystickDefinitions.push_back(std::move(def));
  }
  autoAssignJoysticks = flag(j, "autoAssignJoysticks", true);
  return ok;
}

bool InputConfiguration::parseDefaultMaps(const json& j) {
  bool ok = true;
  defaultMaps.clear();
  for (const auto& m : array(j, "maps")) {
    if (!m.is_object()) continue;
    DefaultMap map;
    auto type = ParseControllerType(text(m, "controllerType"));
    const std::string category = text(m, "category", "Default");
    const auto* cat = FindCategory(category);
    if (!type || !cat) {
      Log::Warning("Input configuration: a default map names an unknown controller type '" + text(m, "controllerType") +
                   "' or category '" + category + "'");
      ok = false;
      continue;
    }
    map.controllerType = *type;
    map.categoryId = cat->id;
    map.layoutId = integer(m, "layoutId", 0);
    map.enabled = flag(m, "enabled", true);
    // A missing or malformed GUID becomes the empty one, which for joysticks means a map for any
    // model.
    map.hardwareGuid = Guid::Parse(text(m, "hardwareGuid")).value_or(Guid());
    // Copies the array, since the parsed document is gone once loading ends.
    map.bindings = array(m, "bindings");
    defaultMaps.push_back(std::move(map));
  }
  return ok;
}

const InputAction* InputConfiguration::FindAction(int id) const {
  for (const auto& a : actions) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

const InputAction* InputConfiguration::FindAction(std::string_view name) const {
  for (const auto& a : actions) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

const InputConfiguration::Category* InputConfiguration::FindCategory(int id) const {
  for (const auto& c : categories) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

const InputConfiguration::Category* InputConfiguration::FindCategory(std::string_view name) const {
  for (const auto& c : categories) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::vector<int> InputConfiguration::LayoutIds(ControllerType type) const {
  std::vector<int> ids;
  for (const auto& l : layouts) {
    if (l.controllerType == type) ids.push_back(l.id);
  }
  // A controller type without layouts still gets layout 0, the same id a default map has when it
  // names none.
  if (ids.empty()) ids.push_back(0);
  return ids;
}

const HardwareJoystickDefinition* InputConfiguration::FindJoystickDefinition(const Guid& guid) const {
  for (const auto& d : joystickDefinitions) {
    if (d.guid == guid) return &d;
  }
  return nullptr;
}

// Works in two steps: choose the best entry for the type, category and layout, then turn its
// bindings into element maps. A map whose bindings were all skipped is still returned, empty;
// nullptr means that no entry matched.
std::unique_ptr<ControllerMap> InputConfiguration::CreateDefaultMap(const Controller& controller, int categoryId, int layoutId) const {
  const DefaultMap* chosen = nullptr;
  for (const auto& d : defaultMaps) {
    if (d.controllerType != controller.type() || d.categoryId != categoryId || d.layoutId != layoutId) continue;
    // An exact model match wins at once and an entry for another model is passed over. Other
    // controller types ignore the GUID.
    if (controller.type() == ControllerType::Joystick && !d.hardwareGuid.IsEmpty()) {
      if (d.hardwareGuid == controller.hardwareTypeGuid()) {
        chosen = &d;
        break;
      }
      continue;
    }
    // Remembers the first general entry but keeps looking. With a general entry first and one for
    // this very model second, the second replaces it.
    if (!chosen) chosen = &d;
  }
  if (!chosen) return nullptr;
  auto map = std::make_unique<ControllerMap>(controller.type(), controller.id(), categoryId, layoutId);
  map->enabled = chosen->enabled;
  // Takes the controller's own GUID even when the chosen entry was a general one, so the map
  // records the model it was built for.
  map->hardwareGuid = controller.hardwareTypeGuid();
  for (const auto& b : chosen->bindings) {
    if (!b.is_object()) continue;
    ElementAssignment a;
    // When "action" is present it decides alone; an unknown name does not fall back to "actionId".
    const InputAction* action = b.contains("action") ? FindAction(text(b, "action")) : FindAction(integer(b, "actionId", -1));
    const ControllerElement* element = nullptr;
    if (controller.type() == ControllerType::Keyboard && b.contains("key")) {
      // SDL turns a key name such as "Space" into a scancode, which is then used to look up the
      // keyboard element.
      const int code = static_cast<int>(SDL_GetScancodeFromName(text(b, "key").c_str()));
      element = controller.FindElement(code);
    } else if (b.contains("element")) {
      element = controller.FindElement(std::string_view(text(b, "element")));
    } else {
      element = controller.FindElement(integer(b, "elementIdentifierId", -1));
    }
    if (!action || !element) {
      Log::Warning("Input configuration: a default " + std::string(ControllerTypeName(controller.type())) +
                   " binding names an unknown action or element (" + b.dump() + ")");
      continue;
    }
    a.actionId = action->id;
    a.elementIdentifierId = element->id;
    a.elementType = element->type;
    const std::string range = text(b, "axisRange", "Full");
    // Any text other than "Positive" or "Negative" means the full range.
    a.axisRange = range == "Positive" ? AxisRange::Positive : range == "Negative" ? AxisRange::Negative : AxisRange::Full;
    a.axisContribution = text(b, "axisContribution", "Positive") == "Negative" ? Pole::Negative : Pole::Positive;
    a.invert = flag(b, "invert", false);
    a.modifierKeyFlags = integer(b, "modifierKeyFlags", 0);
    if (controller.type() == ControllerType::Keyboard) a.keyCode = element->id;
    // The assignment's elementMapId is still -1, so this adds a binding and replaces none.
    map->CreateElementMap(a, element->name);
  }
  return map;
}

}  // namespace engine
