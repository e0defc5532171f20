#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

namespace engine {
class RectTransform;
}

// Fits a full-screen panel to the screen's safe area (inside notches and cut-outs), once.
class SafeArea : public engine::Component {
 public:
  void Awake() override;

 private:
  void refresh();
  void applySafeArea(engine::Rect area);

  engine::Ref<engine::RectTransform> panel;
  engine::Rect lastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
};
