#pragma once

#include "app/Runner.h"

// No window and no audio device; every frame lasts the fixed frame time, so runs repeat exactly.
class HeadlessRunner final : public Runner {
 public:
  int Run(engine::Engine& engine, const CommandLine& options) override;
};
