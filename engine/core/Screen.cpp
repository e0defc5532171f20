/*
 * Keeps the screen size and an optional safe area as shared state and tells listeners when the
 * size changes.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {
int g_width = 1920;
int g_height = 1080;
std::optional<Rect> g_safeArea;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

Rect Screen::safeArea() {
  return g_safeArea.value_or(Rect{0.0f, 0.0f, static_cast<float>(g_width), static_cast<float>(g_height)});
}

void Screen::SetSize(int widthPixels, int heightPixels) {
  // Keeps both sides at least 1, so 0 by -5 becomes 1 by 1.
  widthPixels = std::max(1, widthPixels);
  heightPixels = std::max(1, heightPixels);
  // Dropped even when the size turns out to be unchanged and no event is sent.
  g_safeArea.reset();
  if (widthPixels == g_width && heightPixels == g_height) return;
  g_width = widthPixels;
  g_height = heightPixels;
  resized().Invoke(g_width, g_height);
}

void Screen::SetSafeArea(Rect area) { g_safeArea = area; }

Event<int, int>& Screen::resized() {
  static Event<int, int> event;
  return event;
}

}  // namespace engine
