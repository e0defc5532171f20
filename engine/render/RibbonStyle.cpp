/*
 * Measures how far along a strip each point lies by summing segment lengths and dividing by the
 * total.
 */
#include "engine/render/RibbonStyle.h"

namespace engine {

std::vector<float> RibbonStyle::Fractions(const std::vector<Vector3>& points, bool loop) {
  std::vector<float> out;
  Fractions(points, loop, out);
  return out;
}

void RibbonStyle::Fractions(const std::vector<Vector3>& points, bool loop, std::vector<float>& out) {
  out.assign(points.size(), 0.0f);
  if (points.size() < 2) return;
  float total = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) {
    total += Vector3::Distance(points[i - 1], points[i]);
    out[i] = total;
  }
  // The closing segment lengthens only the total: a unit square's corners give 0, 0.25, 0.5 and
  // 0.75 instead of ending at 1.
  if (loop) total += Vector3::Distance(points.back(), points.front());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Points on top of each other spread evenly by index.
    out[i] = total > 0.0f ? out[i] / total : static_cast<float>(i) / static_cast<float>(out.size() - 1);
  }
}

}  // namespace engine
