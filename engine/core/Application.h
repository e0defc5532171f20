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
  // The same, for a run that cannot go on: the process then ends with a non-zero status. The
  // reason is logged as an error.
  static void QuitWithError(const std::string& reason);
  static bool quitRequested();
  // 0, or 1 after QuitWithError.
  static int exitCode();
  static void ResetQuitForTests();

  // The runner reports focus changes here.
  static void SetFocused(bool focused);
  static Event<bool>& focusChanged();
};

}  // namespace engine
