#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ActionElementMap;
class Controller;
class InputPlayer;
struct InputAction;
}  // namespace engine

// Turns {Action} tokens in texts into the markup that draws the control bound to the action:
// a glyph of the controller's glyph set, a keyboard key cap, or a name when nothing better is
// known. The glyphs shown are those of input player 0's touch controller.
class TextControllerSpriteUtil {
 public:
  TextControllerSpriteUtil() = delete;

  // Every token ("{" letters, digits, underscores or white space "}") replaced, left to right.
  // A token that names no action stays as written, with a warning.
  static std::string GetSpritedString(std::string_view phrase);

  // Markup for an action; nothing (logged) when there is no such action.
  static std::optional<std::string> GetSpriteForAction(int actionId);
  static std::optional<std::string> GetSpriteForAction(std::string_view actionString);
  static std::string GetSpriteForAction(const engine::InputAction& action);

  // The action's bindings on the controller, disabled maps included, in binding order. For the
  // keyboard or the mouse: the mouse's bindings when it has any, else the keyboard's.
  static std::vector<engine::ActionElementMap*> GetBindings(const engine::InputPlayer& player,
                                                            const engine::Controller& controller,
                                                            const engine::InputAction& action);
  static std::string GetSpriteForBinding(const engine::ActionElementMap& binding);
};
