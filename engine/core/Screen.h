#pragma once

#include "engine/core/Event.h"
#include "engine/math/Rect.h"

namespace engine {

// The screen the game draws to, in pixels: the window on a desktop, a fixed size headless.
// The window's owner reports its size; the UI and the camera read it.
class Screen {
 public:
  static int width();
  static int height();
  // The part of the screen free of notches and rounded corners; the whole screen on a desktop.
  static Rect safeArea();
  static void SetSize(int widthPixels, int heightPixels);
  static void SetSafeArea(Rect area);  // tests and devices; cleared by the next SetSize
  static Event<int, int>& resized();
};

}  // namespace engine
