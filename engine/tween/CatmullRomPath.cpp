/*
 * Turns the control points into a table of curve samples with the distance travelled at each, then
 * answers PointAt by searching that table. The constructor does all the curve evaluation; a lookup
 * is a binary search and a straight blend between two samples.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int samplesPerSegment) : points_(std::move(points)) {
  if (points_.empty()) return;
  const int samples = std::max(1, samplesPerSegment);
  samples_.push_back(points_.front());
  distances_.push_back(0.0f);
  // The two tables stay parallel: 3 points at 4 samples per segment give 1 + 2 * 4 = 9 entries.
  for (std::size_t s = 0; s + 1 < points_.size(); ++s) {
    for (int i = 1; i <= samples; ++i) {
      Vector3 p = segmentPoint(s, static_cast<float>(i) / static_cast<float>(samples));
      length_ += Vector3::Distance(samples_.back(), p);
      samples_.push_back(p);
      distances_.push_back(length_);
    }
  }
}

Vector3 CatmullRomPath::segmentPoint(std::size_t s, float t) const {
  const Vector3 p1 = points_[s];
  const Vector3 p2 = points_[s + 1];
  // At either end the missing neighbour is mirrored: p1 = 0 and p2 = 10 give p0 = -10.
  const Vector3 p0 = s > 0 ? points_[s - 1] : p1 * 2.0f - p2;
  const Vector3 p3 = s + 2 < points_.size() ? points_[s + 2] : p2 * 2.0f - p1;
  const float t2 = t * t;
  const float t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

Vector3 CatmullRomPath::PointAt(float fraction) const {
  if (samples_.empty()) return {};
  if (samples_.size() == 1 || length_ <= 0.0f) return fraction <= 0.0f ? samples_.front() : samples_.back();
  const float target = std::clamp(fraction, 0.0f, 1.0f) * length_;
  // Distances 0, 2, 6 and fraction 0.5 give target 3, so i = 2 and t = (3 - 2) / 4 = 0.25.
  auto it = std::lower_bound(distances_.begin(), distances_.end(), target);
  if (it == distances_.begin()) return samples_.front();
  if (it == distances_.end()) return samples_.back();
  const std::size_t i = static_cast<std::size_t>(it - distances_.begin());
  const float span = distances_[i] - distances_[i - 1];
  const float t = span > 0.0f ? (target - distances_[i - 1]) / span : 1.0f;
  return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * t;
}

}  // namespace engine
