/*
 * Evaluates a keyframed curve and passes its keys and wrap modes through FieldIO. Evaluate first
 * brings a time outside the keys' range back inside it with wrap, then finds the two keys around
 * it and blends their values and tangents. The search needs the keys in time order; Fields sorts
 * them after reading, while the constructor keeps the order it is given.
 */
#include "engine/ui/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"

namespace engine {

void AnimationCurve::Keyframe::Fields(FieldIO& io) {
  io.Field("time", time);
  io.Field("value", value);
  io.Field("inTangent", inTangent);
  io.Field("outTangent", outTangent);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

void AnimationCurve::Fields(FieldIO& io) {
  io.Field("keys", keys);
  io.Field("preWrapMode", preWrapMode);
  io.Field("postWrapMode", postWrapMode);
  // Keys are evaluated in time order whatever order they were authored in.
  if (io.reading()) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  }
}

namespace {

float wrap(float t, float start, float end, AnimationCurve::WrapMode mode, bool before) {
  const float length = end - start;
  if (length <= 0.0f) return start;
  switch (mode) {
    case AnimationCurve::WrapMode::Loop:
      // The floor keeps times before the start in range too: with keys from 1 to 3, time 3.5
      // becomes 1.5 and time 0.5 becomes 2.5.
      return start + (t - start - length * std::floor((t - start) / length));
    case AnimationCurve::WrapMode::PingPong: {
      // One period is there and back, twice the length: with keys from 1 to 3, time 4 gives u = 3,
      // past the length of 2, so it folds back to 2.
      float u = std::fmod(std::fabs(t - start), 2.0f * length);
      return start + (u <= length ? u : 2.0f * length - u);
    }
    case AnimationCurve::WrapMode::Once:
    case AnimationCurve::WrapMode::ClampForever:
    default:
      return before ? start : end;
  }
}

}  // namespace

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (keys.size() == 1) return keys.front().value;
  const float start = keys.front().time;
  const float end = keys.back().time;
  // NaN fails both range tests below and infinity cannot be wrapped, so neither may get further.
  if (!std::isfinite(t)) return keys.front().value;
  if (t < start) t = wrap(t, start, end, preWrapMode, true);
  if (t > end) t = wrap(t, start, end, postWrapMode, false);
  // Finds the first key strictly later than t, so where two keys share a time the later one in the
  // list starts the next segment, which makes a step.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  if (next == keys.end()) return keys.back().value;
  if (next == keys.begin()) return keys.front().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. Flat keys
  // (0, 0) and (2, 10) give 5 at time 1 and 1.5625 at time 0.5.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
