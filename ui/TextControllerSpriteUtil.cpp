/*
 * Rewrites {Action} tokens in a text into rich text markup for the control bound to that action.
 * GetSpritedString scans the phrase and hands a token's name to GetSpriteForAction, which resolves
 * it through the input system. The overload taking an InputAction picks the first custom
 * controller of player 0, collects the bindings with GetBindings and lets GetSpriteForBinding draw
 * the first one, or two for a keyboard axis. Nothing is cached, so a result reflects the bindings
 * at the time of the call. When no glyph can be found the result falls back to a name.
 */
#include "ui/TextControllerSpriteUtil.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/ActionElementMap.h"
#include "engine/input/Controller.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/text/RichText.h"
#include "foundation/Util/InputConsts.h"
#include "ui/ControllerSpriteMap.h"

namespace {

// A word character or white space, as the token pattern takes them. Bytes of multi-byte UTF-8
// sequences count as word characters, so names in any script make tokens.
bool isTokenCharacter(unsigned char c) {
  if (c >= 0x80) return true;
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' ' ||
         c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Appends in map order and leaves what is already in the list, so GetBindings can call it for a
// second device.
void appendBindingsOf(const std::vector<engine::ControllerMap*>& maps, int actionId,
                      std::vector<engine::ActionElementMap*>& out) {
  for (const engine::ControllerMap* map : maps) {
    for (engine::ActionElementMap* binding : map->ElementMapsWithAction(actionId)) out.push_back(binding);
  }
}

}  // namespace

// Copies plain characters one by one and jumps over a token in one step. In "Hit {Jump}!" the
// brace is at 4 and j stops at 9 on the closing one, so the name is the 4 characters from 5, and
// scanning goes on at 10 with "!".
std::string TextControllerSpriteUtil::GetSpritedString(std::string_view phrase) {
  std::string out;
  if (phrase.empty()) return out;
  out.reserve(phrase.size());
  std::size_t i = 0;
  while (i < phrase.size()) {
    if (phrase[i] == '{') {
      std::size_t j = i + 1;
      while (j < phrase.size() && isTokenCharacter(static_cast<unsigned char>(phrase[j]))) ++j;
      // A token needs at least one character and a closing brace right after the name. "{}" and
      // "{a-b}" fail here and come out as plain text. In "{{Jump}" the first brace is copied, then
      // the second starts a proper token.
      if (j > i + 1 && j < phrase.size() && phrase[j] == '}') {
        const std::string_view name = phrase.substr(i + 1, j - i - 1);
        if (const std::optional<std::string> markup = GetSpriteForAction(name)) {
          out += *markup;
        } else {
          out += phrase.substr(i, j - i + 1);
        }
        // Scanning resumes after the token in the phrase, so inserted markup is never searched for
        // tokens itself.
        i = j + 1;
        continue;
      }
    }
    out += phrase[i];
    ++i;
  }
  return out;
}

std::optional<std::string> TextControllerSpriteUtil::GetSpriteForAction(int actionId) {
  const engine::InputSystem* input = engine::InputSystem::Get();
  const engine::InputAction* action = input ? input->GetAction(actionId) : nullptr;
  if (!action) {
    engine::Log::Error("Action ID" + std::to_string(actionId) + "is invalid");
    return std::nullopt;
  }
  return GetSpriteForAction(*action);
}

std::optional<std::string> TextControllerSpriteUtil::GetSpriteForAction(std::string_view actionString) {
  if (actionString.empty()) {
    engine::Log::Error("Can't get glyph for empty action");
    return std::nullopt;
  }
  const engine::InputSystem* input = engine::InputSystem::Get();
  const engine::InputAction* action = input ? input->GetAction(actionString) : nullptr;
  if (!action) {
    // A slip in a translated text must not take the text down: the token is left as written.
    engine::Log::Warning("The text names the action '" + std::string(actionString) +
                         "', which the input configuration has not got; the token is shown as written");
    return std::nullopt;
  }
  return GetSpriteForAction(*action);
}

std::string TextControllerSpriteUtil::GetSpriteForAction(const engine::InputAction& action) {
  engine::InputSystem* input = engine::InputSystem::Get();
  engine::InputPlayer* player = input ? input->GetPlayer(InputConsts::Player::Player0) : nullptr;
  // With no input system, player or custom controller there is nothing to look bindings up on, and
  // the text shows the action's descriptive name.
  if (!player || player->customControllers().empty()) return action.descriptiveName;
  const engine::Controller& controller = *player->customControllers().front();
  const std::vector<engine::ActionElementMap*> bindings = GetBindings(*player, controller, action);
  if (bindings.empty()) {
    engine::Log::Warning("ActionElementMap was not found for " + action.name + " on controller " + controller.name());
    return action.descriptiveName;
  }
  const engine::ControllerMap* firstMap = bindings[0]->controllerMap();
  // An axis on the keyboard takes two keys, so both are drawn, in the id order of GetBindings. The
  // nobr tags keep the pair on one line. With a single binding the code below draws that one key.
  if (firstMap && firstMap->controllerType() == engine::ControllerType::Keyboard &&
      action.type == engine::InputAction::Type::Axis && bindings.size() >= 2) {
    return "<nobr>" + GetSpriteForBinding(*bindings[0]) + " " + GetSpriteForBinding(*bindings[1]) + "</nobr>";
  }
  return GetSpriteForBinding(*bindings[0]);
}

std::vector<engine::ActionElementMap*> TextControllerSpriteUtil::GetBindings(const engine::InputPlayer& player,
                                                                             const engine::Controller& controller,
                                                                             const engine::InputAction& action) {
  std::vector<engine::ActionElementMap*> bindings;
  const engine::ControllerType type = controller.type();
  if (type == engine::ControllerType::Keyboard || type == engine::ControllerType::Mouse) {
    // Mouse and keyboard count as one device here. Keyboard maps are read only if the mouse gave
    // no binding, so the list never mixes the two.
    appendBindingsOf(player.GetAllMaps(engine::ControllerType::Mouse), action.id, bindings);
    if (bindings.empty()) appendBindingsOf(player.GetAllMaps(engine::ControllerType::Keyboard), action.id, bindings);
  } else {
    appendBindingsOf(player.GetMaps(type, controller.id()), action.id, bindings);
  }
  // Callers draw from the front of the list, so the lowest id decides which control is shown. The
  // sort is stable: bindings with equal ids keep the order in which the maps gave them.
  std::stable_sort(bindings.begin(), bindings.end(),
                   [](const engine::ActionElementMap* a, const engine::ActionElementMap* b) { return a->id < b->id; });
  return bindings;
}

std::string TextControllerSpriteUtil::GetSpriteForBinding(const engine::ActionElementMap& binding) {
  const engine::ControllerMap* map = binding.controllerMap();
  // Element names come from devices and configuration: shown as written, never as markup.
  const std::string elementName = engine::RichText::Escape(binding.elementIdentifierName);
  if (map && map->controllerType() == engine::ControllerType::Keyboard) {
    return "<style=keyboard>" + elementName + "</style>";
  }
  // The mouse shares the empty GUID with pads of no known model, so no pad picture may stand
  // for one of its buttons: it has no glyph set, and its buttons show their names.
  if (map && map->controllerType() == engine::ControllerType::Mouse) return elementName;
  // The GUID stored in the map is the fallback. When the controller itself can be found, its own
  // GUID replaces it and selects the glyph set.
  engine::Guid hardware = map ? map->hardwareGuid : engine::Guid();
  if (engine::InputSystem* input = engine::InputSystem::Get(); input && map) {
    if (const engine::Controller* c = input->GetController(map->controllerType(), map->controllerId())) {
      hardware = c->hardwareTypeGuid();
    }
  }
  const std::string name =
      ControllerSpriteMap::GetSpriteName(hardware, binding.elementIdentifierId, binding.axisType, binding.axisRange);
  // An empty name means the glyph map has no sprite for this element, so the escaped element name
  // is shown instead.
  if (name.empty()) return elementName;
  return "<sprite name=\"" + name + "\">";
}
