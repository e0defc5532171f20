#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

// What the program knows of itself: version, platform, build kind, focus and quitting.
class Application {
 public:
  enum class Platform { Desktop, Mobile };

  static std::string version();
  static Platform platform();
  static void SetPlatform(Platform value);
  static bool isMobilePlatform() { return platform() == Platform::Mobile; }
  static bool isDebugBuild();
  static bool isFocused();

  // Asks the runner to stop after this frame.
  static void Quit();
  static bool quitRequested();
  static void ResetQuitForTests();

  // The runner reports focus changes here.
  static void SetFocused(bool focused);
  static Event<bool>& focusChanged();
};

}  // namespace engine
