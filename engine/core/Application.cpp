/*
 * Holds the process-wide platform, focus and quit state in file-level variables. Quitting only
 * sets flags, which the caller reads through quitRequested and exitCode; nothing here ends the
 * process.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace engine {
namespace {
Application::Platform g_platform = Application::Platform::Desktop;
bool g_quit = false;
int g_exitCode = 0;
bool g_focused = true;
}  // namespace

std::string Application::version() { return VELMORA_VERSION; }
Application::Platform Application::platform() { return g_platform; }
void Application::SetPlatform(Platform value) { g_platform = value; }

bool Application::isDebugBuild() {
#ifdef VELMORA_DEBUG_BUILD
  return true;
#else
  return false;
#endif
}

bool Application::isFocused() { return g_focused; }

void Application::Quit() {
  // Repeated requests log only once.
  if (!g_quit) Log::Info("Application quit requested");
  g_quit = true;
}
void Application::QuitWithError(const std::string& reason) {
  Log::Error(reason);
  // Set even when Quit came first, and a later Quit leaves it at 1.
  g_exitCode = 1;
  g_quit = true;
}
bool Application::quitRequested() { return g_quit; }
int Application::exitCode() { return g_exitCode; }
void Application::ResetQuitForTests() {
  g_quit = false;
  g_exitCode = 0;
}

void Application::SetFocused(bool focused) {
  if (g_focused == focused) return;
  // Stored before the event, so listeners calling isFocused see the new value. Focus starts as
  // true, so a first report of true raises no event.
  g_focused = focused;
  focusChanged().Invoke(focused);
}

Event<bool>& Application::focusChanged() {
  static Event<bool> event;
  return event;
}

}  // namespace engine
