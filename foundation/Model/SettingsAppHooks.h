#pragma once

#include <functional>

// Where applying the settings lands in the running game: the audio volumes, the camera shake,
// the HUD timer, the game speed, the touch sticks and the frame counter. The owners of those
// facilities fill the hooks in Installed() when they come up; a hook that is empty is skipped,
// and a hook whose target can be missing (the camera rig outside play) checks for it itself.
struct SettingsAppHooks {
  std::function<void(float)> setMasterVolume;
  std::function<void(float)> setMusicVolume;
  std::function<void(float)> setSFXVolume;
  std::function<void(bool)> setScreenShakeEnabled;
  std::function<void(bool)> showTimer;
  std::function<void(float)> setGameSpeed;
  std::function<void(bool left, bool isFixed)> setTouchJoystickFixed;
  std::function<void(bool)> showFPSCounter;

  // The hooks that GameDataExtensionMethods::ApplyToApp(settings) uses.
  static SettingsAppHooks& Installed();
};
