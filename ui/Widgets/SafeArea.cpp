/*
 * Converts the safe area into anchors that are fractions of the screen size, so the panel covers
 * just that area. Awake has to fetch the panel before refresh, because applySafeArea writes to it.
 */
#include "ui/Widgets/SafeArea.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeArea::Awake() {
  panel = GetComponent<engine::RectTransform>();
  refresh();
}

void SafeArea::refresh() {
  const engine::Rect area = engine::Screen::safeArea();
  if (area.x != lastSafeArea.x || area.y != lastSafeArea.y || area.width != lastSafeArea.width ||
      area.height != lastSafeArea.height) {
    applySafeArea(area);
  }
}

void SafeArea::applySafeArea(engine::Rect area) {
  lastSafeArea = area;
  engine::RectTransform* rect = panel.get();
  if (!rect) {
    engine::Log::Error("SafeArea has no RectTransform to fit", this);
    return;
  }
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // A screen without size would make the divisions below meaningless, so the anchors stay as they
  // are.
  if (width <= 0.0f || height <= 0.0f) return;
  // On a screen 1000 wide, an area with x 50 and width 900 gives anchors 0.05 and 0.95.
  rect->anchorMin = {area.x / width, area.y / height};
  rect->anchorMax = {(area.x + area.width) / width, (area.y + area.height) / height};
}

ENGINE_REGISTER_COMPONENT(SafeArea);
