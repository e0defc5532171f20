#include "app/WindowRunner.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/ProcessClock.h"
#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "foundation/Util/BasicUtils.h"

int WindowRunner::Run(engine::Engine& engine, const CommandLine& options) {
  // SDL draws its software renderer's window surface through an OpenGL texture unless told not
  // to; without a GPU that loads Mesa's whole software OpenGL stack (about 100 MB and 0.1 s) to
  // copy one picture. The environment's SDL_FRAMEBUFFER_ACCELERATION still decides when set.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  // The options' resolution list: the modes of the display the window is on.
  BasicUtils::displayResolutionsProvider = [window] {
    std::vector<std::pair<int, int>> modes;
    const int display = SDL_GetWindowDisplayIndex(window);
    const int count = display < 0 ? 0 : SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.emplace_back(mode.w, mode.h);
    }
    return modes;
  };

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  // The window follows the cursor the game asked for after each frame.
  int cursorShown = -1;
  int cursorGrabbed = -1;
  for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    // Events are pumped by the input system at the start of the frame.
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    if (options.screenshotFrame && *options.screenshotFrame == frame)
      render.SaveScreenshot(options.screenshotFile);
    engine.Frame(dt);
    if (frame == 0) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.3f", ProcessClock::SecondsSinceStart());
      engine::Log::Info(std::string("First frame drawn after ") + seconds + " s");
    }
    if (engine::Application::quitRequested()) break;
    const int show = engine::Cursor::visible() ? 1 : 0;
    if (show != cursorShown) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    cursorShown = show;
    const int grab = engine::Cursor::confined() ? 1 : 0;
    if (grab != cursorGrabbed) SDL_SetWindowGrab(window, grab ? SDL_TRUE : SDL_FALSE);
    cursorGrabbed = grab;
  }
  // The renderer goes before the window it draws into; the engine outlives both.
  BasicUtils::displayResolutionsProvider = nullptr;
  render.ReleaseWindow();
  SDL_DestroyWindow(window);
  return engine::Application::exitCode();
}
