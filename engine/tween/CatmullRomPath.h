#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// A Catmull-Rom curve through its points, walked at constant speed: PointAt(f) is the point a
// fraction f of the curve's length along it. The end tangents mirror the neighbouring point.
class CatmullRomPath {
 public:
  CatmullRomPath() = default;
  CatmullRomPath(std::vector<Vector3> points, int samplesPerSegment);

  float length() const { return length_; }
  Vector3 PointAt(float fraction) const;

 private:
  Vector3 segmentPoint(std::size_t segment, float t) const;
  std::vector<Vector3> points_;
  std::vector<float> distances_;  // arc length at each sample
  std::vector<Vector3> samples_;
  float length_ = 0.0f;
};

}  // namespace engine
