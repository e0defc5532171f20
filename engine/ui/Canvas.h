#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// The root of a UI tree. Screen-space canvases cover the screen and scale a reference resolution
// to it (width decides by default); world-space canvases sit in the scene at their transform, one
// canvas unit per world unit times the transform's scale. Higher sort orders draw later (above).
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.0f;  // 0: width decides, 1: height decides
  float referencePixelsPerUnit = 100.0f;

  void Fields(FieldIO& io) override;

  // Screen pixels per canvas unit for this screen size (1 for world space).
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  float scaleFactor() const;
  bool isRootCanvas() const;
};

}  // namespace engine
