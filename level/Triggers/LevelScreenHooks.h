#pragma once

#include <functional>

#include "engine/tween/Sequence.h"

// What level objects ask of the screen: the fade, the HUD and the letterbox. The UI installs the
// hooks when it comes up (the level knows no UI); an empty hook does nothing, and an empty fade
// stands still for its length so a sequence built on it keeps its timing.
struct LevelScreenHooks {
  // To opaque and back, over the seconds given, on game time unless told unscaled.
  std::function<engine::Sequence(float seconds, bool unscaled)> transitionExit;
  std::function<engine::Sequence(float seconds, bool unscaled)> transitionEnter;
  std::function<void(bool show)> showHUD;
  std::function<void()> showLetterBox;
  std::function<void()> hideLetterBox;

  static LevelScreenHooks& Installed();

  // The installed fades, or an interval of their length.
  static engine::Sequence TransitionExit(float seconds, bool unscaled);
  static engine::Sequence TransitionEnter(float seconds, bool unscaled);
  static void ShowHUD(bool show);
  static void ShowLetterBox();
  static void HideLetterBox();
};
