/*
 * Sends a link to the installed opener if there is one, otherwise to SDL, and logs how the SDL
 * attempt went.
 */
#include "engine/core/WebLinks.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

// Returned by reference so that callers can assign it; the local static is constructed on first
// use.
WebLinks::Opener& WebLinks::opener() {
  static Opener installed;
  return installed;
}

void WebLinks::Open(const std::string& url) {
  if (url.empty()) {
    Log::Warning("WebLinks: there is no link to open");
    return;
  }
  // An empty std::function tests false, which selects the platform.
  if (const Opener& installed = opener()) {
    installed(url);
  } else {
    OpenWithPlatform(url);
  }
}

void WebLinks::OpenWithPlatform(const std::string& url) {
#if SDL_VERSION_ATLEAST(2, 0, 14)
  if (SDL_OpenURL(url.c_str()) == 0) {
    Log::Info("WebLinks: opened " + url);
    return;
  }
  Log::Warning("WebLinks: the platform could not open " + url + ": " + SDL_GetError());
#else
  Log::Info("WebLinks: this platform opens no links; the link was " + url);
#endif
}

}  // namespace engine
