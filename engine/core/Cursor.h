#pragma once

namespace engine {

// The mouse cursor as the game wants it: shown or hidden, confined to the window or free. The
// window runner applies it to the real window after each frame; headless it is only kept.
class Cursor {
 public:
  static bool visible();
  static void SetVisible(bool visible);
  static bool confined();
  static void SetConfined(bool confined);
};

}  // namespace engine
