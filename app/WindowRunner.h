#pragma once

#include "app/Runner.h"

// A real window on SDL2: events pumped every frame, frames paced to the display.
class WindowRunner final : public Runner {
 public:
  int Run(engine::Engine& engine, const CommandLine& options) override;
};
