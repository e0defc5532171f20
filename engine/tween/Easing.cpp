/*
 * Maps a tween's progress to an eased value. Evaluate settles both ends itself and passes the
 * values in between to a switch that works in double precision. Out curves mirror their In curves,
 * and InOut curves join a half-size copy of each at t = 0.5.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace engine {
namespace {
constexpr double k_Pi = 3.14159265358979323846;
constexpr double k_Back = 1.70158;

// Four parabolas with the same curvature, each shifted to its own low point and raised so that
// neighbours meet at 1. For t = 0.5 the second applies: the shifted t is about -0.045, which gives
// 0.765625.
double outBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
  if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

double evaluate(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0 - std::cos(t * k_Pi / 2.0);
    case Ease::OutSine: return std::sin(t * k_Pi / 2.0);
    case Ease::InOutSine: return -(std::cos(k_Pi * t) - 1.0) / 2.0;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0 - std::pow(1.0 - t, 3.0);
    // Both halves meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
    case Ease::InOutCubic: return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
    case Ease::InQuart: return std::pow(t, 4.0);
    case Ease::OutQuart: return 1.0 - std::pow(1.0 - t, 4.0);
    case Ease::InOutQuart: return t < 0.5 ? 8.0 * std::pow(t, 4.0) : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
    case Ease::InQuint: return std::pow(t, 5.0);
    case Ease::OutQuint: return 1.0 - std::pow(1.0 - t, 5.0);
    case Ease::InOutQuint: return t < 0.5 ? 16.0 * std::pow(t, 5.0) : 1.0 - std::pow(-2.0 * t + 2.0, 5.0) / 2.0;
    // The power alone would give about 0.001 at t = 0, hence the exact 0.
    case Ease::InExpo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo: return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      if (t <= 0.0 || t >= 1.0) return t;
      return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    // The square roots in the circular curves need t within 0..1, which Evaluate guarantees.
    case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                     : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
    case Ease::InElastic:
      if (t <= 0.0 || t >= 1.0) return t;
      return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * (2.0 * k_Pi / 3.0));
    case Ease::OutElastic:
      if (t <= 0.0 || t >= 1.0) return t;
      // A sine with a period of 0.3 fades out around 1; its first peak, at t = 0.15, is about
      // 1.35.
      return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * (2.0 * k_Pi / 3.0)) + 1.0;
    case Ease::InOutElastic: {
      if (t <= 0.0 || t >= 1.0) return t;
      const double c = 2.0 * k_Pi / 4.5;
      return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0
                     : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0 + 1.0;
    }
    // Below zero until t is about 0.63, so the motion first pulls back: t = 0.5 gives about
    // -0.088.
    case Ease::InBack: return (k_Back + 1.0) * t * t * t - k_Back * t * t;
    case Ease::OutBack: {
      const double u = t - 1.0;
      return 1.0 + (k_Back + 1.0) * u * u * u + k_Back * u * u;
    }
    case Ease::InOutBack: {
      // Halving the curve's height would also halve its overshoot, so the constant is enlarged; t
      // = 0.25 gives about -0.1.
      const double c = k_Back * 1.525;
      return t < 0.5 ? (std::pow(2.0 * t, 2.0) * ((c + 1.0) * 2.0 * t - c)) / 2.0
                     : (std::pow(2.0 * t - 2.0, 2.0) * ((c + 1.0) * (t * 2.0 - 2.0) + c) + 2.0) / 2.0;
    }
    case Ease::InBounce: return 1.0 - outBounce(1.0 - t);
    case Ease::OutBounce: return outBounce(t);
    // Each half rescales t to 0..1 for the bounce: t = 0.25 gives (1 - 0.765625) / 2, about 0.117.
    case Ease::InOutBounce: return t < 0.5 ? (1.0 - outBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + outBounce(2.0 * t - 1.0)) / 2.0;
  }
  // Reached only by a value outside the enumerators, which is treated as linear.
  return t;
}
}  // namespace

// Returning exact ends here keeps rounding in the formulas from leaving a finished tween just
// short of its target.
float Easing::Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  return static_cast<float>(evaluate(ease, static_cast<double>(t)));
}

}  // namespace engine
