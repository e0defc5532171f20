#pragma once

#include <string_view>

#include "engine/core/LogLevel.h"

namespace engine {

class GameObject;
class Component;

// The game's log: standard error through spdlog, with the object a line is about as context.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Info(std::string_view message, const GameObject* context);
  static void Warning(std::string_view message, const GameObject* context);
  static void Error(std::string_view message, const GameObject* context);
  static void Info(std::string_view message, const Component* context);
  static void Warning(std::string_view message, const Component* context);
  static void Error(std::string_view message, const Component* context);

  static void Write(LogLevel level, std::string_view message, std::string_view context);
  static void SetLevel(LogLevel minimum);
  static LogLevel Level();
  // Parses "info", "warning" or "error"; false for anything else.
  static bool ParseLevel(std::string_view text, LogLevel& out);
};

}  // namespace engine
