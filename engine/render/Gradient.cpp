/*
 * Keeps colour keys sorted by time and blends between the two that enclose the requested time.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include "engine/core/FieldIO.h"

namespace engine {

void Gradient::Key::Fields(FieldIO& io) {
  io.Field("time", time);
  io.Field("color", color);
}

void Gradient::Fields(FieldIO& io) {
  io.Field("keys", keys_);
  // Evaluate needs ascending times, and loaded keys may come in any order.
  if (io.reading()) sortKeys();
}

void Gradient::sortKeys() {
  // Stable, so keys sharing a time keep their given order, which makes a hard colour step
  // predictable.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
  if (keys_.empty()) return Color::white();
  if (t <= keys_.front().time) return keys_.front().color;
  if (t >= keys_.back().time) return keys_.back().color;
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const Key& b = keys_[i];
    if (t > b.time) continue;
    const Key& a = keys_[i - 1];
    const float span = b.time - a.time;
    // Between keys at 0.2 and 0.6, time 0.3 gives a fraction of 0.25.
    const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
            a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
  }
  return keys_.back().color;
}

}  // namespace engine
