#pragma once

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

// Drives the engine's loop until the game quits or the frame budget is spent.
class Runner {
 public:
  virtual ~Runner() = default;
  // The process exit code.
  virtual int Run(engine::Engine& engine, const CommandLine& options) = 0;
};
