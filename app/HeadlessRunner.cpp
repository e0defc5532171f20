#include "app/HeadlessRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

int HeadlessRunner::Run(engine::Engine& engine, const CommandLine& options) {
  engine::RenderSystem::Install(engine, nullptr);
  if (options.screenshotFrame) engine::Log::Warning("--screenshot needs a window; ignored headless");
  for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    engine.Frame(options.fixedDt);
    if (engine::Application::quitRequested()) break;
  }
  return engine::Application::exitCode();
}
