#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class FieldIO;

// An orthographic camera looking down -z at its transform's position. The orthographic size is
// half the view's height in world units; the width follows the screen's aspect. Screen points
// are pixels with the origin at the bottom left, y up.
class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor{0.07f, 0.08f, 0.11f, 1.0f};

  void Fields(FieldIO& io) override;

  // The first active, enabled camera, or none.
  static Camera* main();

  float aspect() const;
  Rect viewRect() const;  // world rectangle seen
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
};

}  // namespace engine
