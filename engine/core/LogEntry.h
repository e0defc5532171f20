#pragma once

#include <string>

#include "engine/core/LogLevel.h"

namespace engine {

// One line as it reached the log: the message alone, and the name of the object it was about.
struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string context;
};

}  // namespace engine
