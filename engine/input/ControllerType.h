#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The kinds of controller; the numbers are the ones the game's input kinds use.
enum class ControllerType { Keyboard = 0, Mouse = 1, Joystick = 2, Custom = 20 };

// "Keyboard", "Mouse", "Joystick" or "CustomController"; "Unknown" for anything else.
constexpr std::string_view ControllerTypeName(ControllerType type) {
  switch (type) {
    case ControllerType::Keyboard: return "Keyboard";
    case ControllerType::Mouse: return "Mouse";
    case ControllerType::Joystick: return "Joystick";
    case ControllerType::Custom: return "CustomController";
  }
  return "Unknown";
}

constexpr std::optional<ControllerType> ParseControllerType(std::string_view name) {
  if (name == "Keyboard") return ControllerType::Keyboard;
  if (name == "Mouse") return ControllerType::Mouse;
  if (name == "Joystick") return ControllerType::Joystick;
  if (name == "CustomController") return ControllerType::Custom;
  return std::nullopt;
}

}  // namespace engine
