#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Float32 helpers. Transcendental functions are evaluated in double and rounded once to float,
// so results are the same on every platform's libm and match the game's float arithmetic.
class Mathf {
 public:
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Rad2Deg = 360.0f / (PI * 2.0f);
  static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
  // Smallest positive float; the floor of Approximately's tolerance.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  // Below this length a vector has no direction.
  static constexpr float NORMALIZE_EPSILON = 1e-5f;
  // Two vectors are equal when their squared difference is below this.
  static constexpr float VECTOR_EQUAL_SQR = 1e-5f * 1e-5f;

  // A critically damped spring towards the target (camera follow, elastic scrolling, run speed).
  // A smoothing time of 0 or less snaps; a step of 0 or less leaves the value; it never overshoots.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (smoothTime <= 0.0f) {
      velocity = 0.0f;
      return target;
    }
    if (dt <= 0.0f) return current;
    smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (result > target)) {
      result = target;
      velocity = 0.0f;
    }
    return result;
  }

  static float Sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
  static float Cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
  static float Acos(float cosine) { return static_cast<float>(std::acos(static_cast<double>(cosine))); }
  static float Sqrt(float value) { return static_cast<float>(std::sqrt(static_cast<double>(value))); }
  static float Pow(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
  }
  static float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
  }
  // atan2(y, x) in degrees, -180..180.
  static float Atan2Deg(float y, float x) { return Atan2(y, x) * Rad2Deg; }

  // Remainder with the sign of the dividend (C-style %, not a positive modulo).
  static float Fmod(float dividend, float divisor) { return std::fmod(dividend, divisor); }

  // Nearest integer; exact halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static float RoundHalfToEven(float value) {
    if (!std::isfinite(value)) return value;
    float lower = std::floor(value);
    float fraction = value - lower;  // exact for floats
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
  }

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  // Equal within a relative tolerance of 1e-6 (or a few denormals near zero).
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr float SqrMagnitude(Vector3 v) { return Dot(v, v); }
  static float Magnitude(Vector3 v) { return Sqrt(SqrMagnitude(v)); }
  // Unit vector, or zero when the length is NORMALIZE_EPSILON or less.
  static Vector3 Normalize(Vector3 v) {
    float length = Magnitude(v);
    return length > NORMALIZE_EPSILON ? v / length : Vector3{};
  }

  static constexpr bool VectorsEqual(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) < VECTOR_EQUAL_SQR; }
  static constexpr bool VectorsEqual(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < VECTOR_EQUAL_SQR; }

  // Unsigned angle between two vectors in degrees, 0..180; 0 when either is (nearly) zero.
  static float Angle(Vector3 from, Vector3 to) {
    float denominator = Sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) return 0.0f;
    float cosine = Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Acos(cosine) * Rad2Deg;
  }
};

}  // namespace engine
