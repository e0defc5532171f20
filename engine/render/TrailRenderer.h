#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

// A strip left behind the object's position: points live `time` seconds; the head (the object)
// takes the start width and colour, the oldest point the end ones.
class TrailRenderer : public Renderer {
 public:
  float time = 0.5f;
  float minVertexDistance = 0.1f;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  float widthMultiplier = 1.0f;
  Gradient colorGradient;
  bool emitting = true;

  void Fields(FieldIO& io) override;
  // Forgets every point (a teleport must not draw a streak).
  void Clear() { points_.clear(); }
  int pointCount() const { return static_cast<int>(points_.size()); }

  void Simulate(float dt, float unscaledDt) override;
  Rect worldBounds() const override;
  void Submit(RenderContext& context) override;

 private:
  struct Point {
    Vector3 position;
    float age = 0.0f;
  };
  std::vector<Point> points_;  // oldest first
  // Submit's, kept for their room.
  std::vector<Vector3> drawnPoints_;
  std::vector<float> drawnWidths_;
  std::vector<Color> drawnColors_;
};

}  // namespace engine
