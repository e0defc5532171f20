#include "app/HeadlessRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

int HeadlessRunner::Run(engine::Engine& engine, const CommandLine& options) {
  // Nobody sees a headless run: its frames skip the drawing (what reacts to being seen still does).
  engine::RenderSystem::Install(engine, nullptr).SetSkipDrawing(true);
  if (options.screenshotFrame) engine::Log::Warning("--screenshot needs a window; ignored headless");
  for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    engine.Frame(options.fixedDt);
    if (engine::Application::quitRequested()) break;
  }
  return engine::Application::exitCode();
}
