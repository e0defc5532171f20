#include "app/HeadlessRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

int HeadlessRunner::Run(engine::Engine& engine, const CommandLine& options) {
  for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    engine.Frame(options.fixedDt);
    if (engine::Application::quitRequested()) break;
  }
  return 0;
}
