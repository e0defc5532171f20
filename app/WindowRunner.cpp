#include "app/WindowRunner.h"

#include <SDL.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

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
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    // Events are pumped by the input system at the start of the frame.
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    engine.Frame(dt);
    if (renderer) {
      SDL_SetRenderDrawColor(renderer, 18, 20, 28, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    } else {
      SDL_Delay(16);
    }
    if (engine::Application::quitRequested()) break;
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return 0;
}
