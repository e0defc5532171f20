#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

// A strip through points, in world space or the object's local space, with a width running from
// start to end (times the multiplier) and a colour gradient along its length.
class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1.0f;
  Gradient colorGradient;

  void Fields(FieldIO& io) override;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);
  // An index outside the list logs an error and changes nothing.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }
  void SetColors(Color start, Color end) { colorGradient = Gradient::TwoColors(start, end); }
  Color startColor() const { return colorGradient.Evaluate(0.0f); }
  Color endColor() const { return colorGradient.Evaluate(1.0f); }

  // The points in world space.
  std::vector<Vector3> WorldPoints() const;
  Rect worldBounds() const override;
  void Submit(RenderContext& context) override;

 private:
  std::vector<Vector3> positions_;
  // Submit's, kept for their room.
  std::vector<Vector3> drawnPoints_;
  std::vector<float> drawnAlong_;
  std::vector<float> drawnWidths_;
  std::vector<Color> drawnColors_;
};

}  // namespace engine
