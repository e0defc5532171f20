#include "app/WindowRunner.h"

#include <SDL.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"

int WindowRunner::Run(engine::Engine& engine, const CommandLine& options) {
  SDL_Window* window = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    engine::Log::Error(std::string("Could not open the window: ") + SDL_GetError());
    return 1;
  }
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  engine::Screen::SetSize(w, h);
  auto& render = engine::RenderSystem::Install(engine, window);

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    // Events are pumped by the input system at the start of the frame.
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    if (options.screenshotFrame && *options.screenshotFrame == frame) render.SaveScreenshot(options.screenshotFile);
    engine.Frame(dt);
    if (engine::Application::quitRequested()) break;
  }
  // The renderer goes before the window it draws into; the engine outlives both.
  render.ReleaseWindow();
  SDL_DestroyWindow(window);
  return 0;
}
