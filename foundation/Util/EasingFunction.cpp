/*
 * Evaluates easing curves and their slopes as stateless functions of start, end and value. Apart
 * from the two linear functions, a curve generally scales a 0-to-1 shape by the difference end -
 * start and then adds start, while a slope drops the added start because a constant has no rate of
 * change. In-out curves double the time and join two half-height pieces at value 0.5. Two parallel
 * tables, one of curves and one of slopes, are indexed by the Ease number, and one shared lookup
 * checks that number before it hands out a function pointer.
 */
#include "foundation/Util/EasingFunction.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

// A quarter turn, k_Pi * 0.5, carries the sine curves from one end to the other, and 2 * k_Pi /
// k_ElasticPeriod turns time into the angle of the elastic wave.
constexpr float k_Pi = Mathf::PI;
// Enters the exponential and elastic slopes, because differentiating 2^(10x) brings down the
// factor 10 * ln 2.
constexpr float k_Ln2 = EasingFunction::NATURAL_LOG_OF_2;
// Back: overshoot, and the larger one of the in-out curve.
constexpr float k_BackOvershoot = 1.70158f;
// Works out at about 2.5949.
constexpr float k_BackInOutOvershoot = k_BackOvershoot * 1.525f;
// Bounce: the factor of its parabolas.
constexpr float k_BounceFactor = 7.5625f;
// Elastic: period, phase (period / 4).
constexpr float k_ElasticPeriod = 0.3f;
// A quarter period, 0.075, shifts the sine to -1 at time 0. That is what makes the elastic
// formulas meet their end points and the two in-out halves meet in the middle.
constexpr float k_ElasticPhase = k_ElasticPeriod / 4.0f;

// Carries both the exponential curves and the decay of the elastic ones. An exponent of -10 leaves
// 1/1024, the small remainder at the far end of those curves.
float pow2(float exponent) { return Mathf::Pow(2.0f, exponent); }

}  // namespace

// ---- Curves ----

float EasingFunction::Linear(float start, float end, float value) {
  // The clamp holds the result at start below 0 and at the end value above 1, so an overrunning
  // timer does no harm here.
  return start + (end - start) * Mathf::Clamp01(value);
}

// Halfway through the time only a quarter of the distance is covered: 0.5 * 0.5 = 0.25.
float EasingFunction::EaseInQuad(float start, float end, float value) {
  float c = end - start;
  return c * value * value + start;
}

// The parabola value * (value - 2) runs from 0 down to -1, so the minus sign turns it upright. At
// 0.5 it is 0.5 * -1.5 = -0.75, which gives three quarters of the distance.
float EasingFunction::EaseOutQuad(float start, float end, float value) {
  float c = end - start;
  return -c * value * (value - 2.0f) + start;
}

float EasingFunction::EaseInOutQuad(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return c * 0.5f * w * w + start;
  float u = w - 1.0f;
  return -c * 0.5f * (u * (u - 2.0f) - 1.0f) + start;
}

float EasingFunction::EaseInCubic(float start, float end, float value) {
  float c = end - start;
  return c * value * value * value + start;
}

// Shifts the time to u = -1..0, so u cubed rises from -1 to 0 and adding 1 brings it to 0..1.
// Value 0.5 gives -0.125 + 1 = 0.875.
float EasingFunction::EaseOutCubic(float start, float end, float value) {
  float c = end - start;
  float u = value - 1.0f;
  return c * (u * u * u + 1.0f) + start;
}

// The second half measures time back from the end with u = w - 2, which is -1 at the join and 0 at
// the finish. There (-1 + 2) * 0.5 = 0.5 matches the first half at w = 1.
float EasingFunction::EaseInOutCubic(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return c * 0.5f * w * w * w + start;
  float u = w - 2.0f;
  return c * 0.5f * (u * u * u + 2.0f) + start;
}

float EasingFunction::EaseInQuart(float start, float end, float value) {
  float c = end - start;
  return c * value * value * value * value + start;
}

// An even power loses the sign of u, so u^4 falls from 1 to 0 and the expression is negated,
// unlike in the cubic and quintic versions. Value 0.5 gives 1 - 0.0625 = 0.9375.
float EasingFunction::EaseOutQuart(float start, float end, float value) {
  float c = end - start;
  float u = value - 1.0f;
  return -c * (u * u * u * u - 1.0f) + start;
}

// The even power again needs the negated form in the second half: at the join u = -1 and -0.5 * (1
// - 2) = 0.5.
float EasingFunction::EaseInOutQuart(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return c * 0.5f * w * w * w * w + start;
  float u = w - 2.0f;
  return -c * 0.5f * (u * u * u * u - 2.0f) + start;
}

float EasingFunction::EaseInQuint(float start, float end, float value) {
  float c = end - start;
  return c * value * value * value * value * value + start;
}

// An odd power keeps the sign of u, so the form is the same as in EaseOutCubic, only with a
// steeper start.
float EasingFunction::EaseOutQuint(float start, float end, float value) {
  float c = end - start;
  float u = value - 1.0f;
  return c * (u * u * u * u * u + 1.0f) + start;
}

float EasingFunction::EaseInOutQuint(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return c * 0.5f * w * w * w * w * w + start;
  float u = w - 2.0f;
  return c * 0.5f * (u * u * u * u * u + 2.0f) + start;
}

// Computes 1 - cos over a quarter turn, with the 1 written as the separate + c.
float EasingFunction::EaseInSine(float start, float end, float value) {
  float c = end - start;
  return -c * Mathf::Cos(value * (k_Pi * 0.5f)) + c + start;
}

float EasingFunction::EaseOutSine(float start, float end, float value) {
  float c = end - start;
  return c * Mathf::Sin(value * (k_Pi * 0.5f)) + start;
}

// Uses half a turn of the cosine, which falls from 1 to -1. Subtracting 1 and scaling by -0.5 maps
// that to 0..1 without a branch for the two halves.
float EasingFunction::EaseInOutSine(float start, float end, float value) {
  float c = end - start;
  return -c * 0.5f * (Mathf::Cos(k_Pi * value) - 1.0f) + start;
}

// The exponent runs from -10 to 0, so the curve ends at full distance but begins at c / 1024 above
// start rather than on it.
float EasingFunction::EaseInExpo(float start, float end, float value) {
  float c = end - start;
  return c * pow2(10.0f * (value - 1.0f)) + start;
}

float EasingFunction::EaseOutExpo(float start, float end, float value) {
  float c = end - start;
  return c * (-pow2(-10.0f * value) + 1.0f) + start;
}

// The halves meet at c * 0.5, where both powers are 2^0 = 1. At values 0 and 1 the result is c /
// 2048 short of a clean start or finish.
float EasingFunction::EaseInOutExpo(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return c * 0.5f * pow2(10.0f * (w - 1.0f)) + start;
  float u = w - 1.0f;
  return c * 0.5f * (-pow2(-10.0f * u) + 2.0f) + start;
}

// Follows a quarter of a unit circle. Value 0.6 gives sqrt(1 - 0.36) = 0.8 and so 0.2 of the
// distance.
float EasingFunction::EaseInCirc(float start, float end, float value) {
  float c = end - start;
  return -c * (Mathf::Sqrt(1.0f - value * value) - 1.0f) + start;
}

float EasingFunction::EaseOutCirc(float start, float end, float value) {
  float c = end - start;
  float u = value - 1.0f;
  return c * Mathf::Sqrt(1.0f - u * u) + start;
}

// Value 0.3 gives w = 0.6 and 0.5 * (1 - 0.8) = 0.1. Value 0.7 gives u = -0.6 and 0.5 * (0.8 + 1)
// = 0.9, the mirror image.
float EasingFunction::EaseInOutCirc(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return -c * 0.5f * (Mathf::Sqrt(1.0f - w * w) - 1.0f) + start;
  float u = w - 2.0f;
  return c * 0.5f * (Mathf::Sqrt(1.0f - u * u) + 1.0f) + start;
}

// Adds a sine wave of rising frequency to the plain progress v and stretches the sum by up to 2.2.
// The wave fades with q^2.2, so at v = 1 only v itself is left and the spring lands on the end.
float EasingFunction::Spring(float start, float end, float value) {
  // Clamping also keeps q from going negative, which matters because q is raised to a fractional
  // power below.
  float v = Mathf::Clamp01(value);
  float q = 1.0f - v;
  float shaped = (Mathf::Sin(v * k_Pi * (0.2f + 2.5f * v * v * v)) * Mathf::Pow(q, 2.2f) + v) * (1.0f + 1.2f * q);
  return start + (end - start) * shaped;
}

// Plays the out-bounce backwards in time and upside down. It passes 0 and c instead of start and
// end so that start is added just once, here.
float EasingFunction::EaseInBounce(float start, float end, float value) {
  float c = end - start;
  return c - EaseOutBounce(0.0f, c, 1.0f - value) + start;
}

// Four parabolas with the same curvature. Since 7.5625 is 2.75 squared, the first reaches 1
// exactly at value 1 / 2.75. Each later one has its lowest point at the subtracted centre, at
// height 0.75, 0.9375 or 0.984375, and is back at 1 on its borders: at 2 / 2.75 the second gives
// 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1.
float EasingFunction::EaseOutBounce(float start, float end, float value) {
  float c = end - start;
  if (value < 1.0f / 2.75f) return c * (k_BounceFactor * value * value) + start;
  if (value < 2.0f / 2.75f) {
    float u = value - 1.5f / 2.75f;
    return c * (k_BounceFactor * u * u + 0.75f) + start;
  }
  if (value < 2.5f / 2.75f) {
    float u = value - 2.25f / 2.75f;
    return c * (k_BounceFactor * u * u + 0.9375f) + start;
  }
  float u = value - 2.625f / 2.75f;
  return c * (k_BounceFactor * u * u + 0.984375f) + start;
}

// Each half runs a whole bounce in doubled time at half height. The inner calls start from 0,
// otherwise start would be halved along with the distance.
float EasingFunction::EaseInOutBounce(float start, float end, float value) {
  float c = end - start;
  if (value < 0.5f) return EaseInBounce(0.0f, c, value * 2.0f) * 0.5f + start;
  return EaseOutBounce(0.0f, c, value * 2.0f - 1.0f) * 0.5f + c * 0.5f + start;
}

// The factor (s + 1) * value - s is negative until value reaches s / (s + 1), about 0.63, so the
// curve first backs away from the end. The dip is deepest near 0.42, at about a tenth of the
// distance.
float EasingFunction::EaseInBack(float start, float end, float value) {
  float c = end - start;
  const float s = k_BackOvershoot;
  return c * value * value * ((s + 1.0f) * value - s) + start;
}

// The in curve reflected in time and height through u = value - 1, so the overshoot of about a
// tenth lies beyond the end, near value 0.58.
float EasingFunction::EaseOutBack(float start, float end, float value) {
  float c = end - start;
  const float s = k_BackOvershoot;
  float u = value - 1.0f;
  return c * (u * u * ((s + 1.0f) * u + s) + 1.0f) + start;
}

// Each half is drawn at half height, and the larger overshoot factor makes up for part of that
// loss. At w = 1 the first half gives 0.5 * ((s + 1) - s) = 0.5 whatever s is, so the factor can
// change without opening a gap.
float EasingFunction::EaseInOutBack(float start, float end, float value) {
  float c = end - start;
  const float s = k_BackInOutOvershoot;
  float w = value / 0.5f;
  if (w < 1.0f) return c * 0.5f * (w * w * ((s + 1.0f) * w - s)) + start;
  float u = w - 2.0f;
  return c * 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f) + start;
}

// The elastic curves return their exact end points at 0 and 1.
float EasingFunction::EaseInElastic(float start, float end, float value) {
  // Without the two checks the formula would leave about -c / 2048 at value 0, and rounding of the
  // sine at value 1. The comparisons are exact, so times merely close to 0 or 1 still go through
  // the wave.
  float c = end - start;
  if (value == 0.0f) return start;
  if (value == 1.0f) return start + c;
  const float a = c;
  float u = value - 1.0f;
  return -(a * pow2(10.0f * u) * Mathf::Sin((u - k_ElasticPhase) * (2.0f * k_Pi) / k_ElasticPeriod)) + start;
}

// The wave starts at its full depth: at value 0 the sine is -1 and -c + c cancels. From there
// 2^(-10 * value) shrinks the swing around the end.
float EasingFunction::EaseOutElastic(float start, float end, float value) {
  float c = end - start;
  if (value == 0.0f) return start;
  if (value == 1.0f) return start + c;
  const float a = c;
  return a * pow2(-10.0f * value) * Mathf::Sin((value - k_ElasticPhase) * (2.0f * k_Pi) / k_ElasticPeriod) + c +
         start;
}

float EasingFunction::EaseInOutElastic(float start, float end, float value) {
  float c = end - start;
  if (value == 0.0f) return start;
  float w = value / 0.5f;
  // Dividing by 0.5 is exact in binary floating point, so w equals 2 just when value equals 1.
  if (w == 2.0f) return start + c;
  const float a = c;
  float u = w - 1.0f;
  // One wave serves both halves. At u = 0 it is -1, which makes both the growing and the fading
  // branch give half the distance.
  float wave = Mathf::Sin((u - k_ElasticPhase) * (2.0f * k_Pi) / k_ElasticPeriod);
  if (w < 1.0f) return -0.5f * (a * pow2(10.0f * u) * wave) + start;
  return a * pow2(-10.0f * u) * wave * 0.5f + c + start;
}

// ---- Slopes ----

float EasingFunction::LinearD(float start, float end, float /*value*/) { return end - start; }

float EasingFunction::EaseInQuadD(float start, float end, float value) { return 2.0f * (end - start) * value; }

// The product rule left unsimplified; it equals 2 * c * (1 - value), falling from 2c to 0.
float EasingFunction::EaseOutQuadD(float start, float end, float value) {
  float c = end - start;
  return -c * value - c * (value - 2.0f);
}

// Differentiates by w, not by value. At value 0.25 w is 0.5 and the result is 0.5 * c, whereas the
// slope per unit of value is twice that.
float EasingFunction::EaseInOutQuadD(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return c * w;
  float u = w - 1.0f;
  return c * (1.0f - u);
}

float EasingFunction::EaseInCubicD(float start, float end, float value) {
  return 3.0f * (end - start) * value * value;
}

float EasingFunction::EaseOutCubicD(float start, float end, float value) {
  float u = value - 1.0f;
  return 3.0f * (end - start) * u * u;
}

// Both branches give 1.5 * c at the join, where w = 1 and u = -1, so the slope has no jump there.
float EasingFunction::EaseInOutCubicD(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return 1.5f * c * w * w;
  float u = w - 2.0f;
  return 1.5f * c * u * u;
}

float EasingFunction::EaseInQuartD(float start, float end, float value) {
  return 4.0f * (end - start) * value * value * value;
}

// The cube of u is negative before the end, and the leading minus makes the slope point towards
// the end value.
float EasingFunction::EaseOutQuartD(float start, float end, float value) {
  float u = value - 1.0f;
  return -4.0f * (end - start) * u * u * u;
}

float EasingFunction::EaseInOutQuartD(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return 2.0f * c * w * w * w;
  float u = w - 2.0f;
  return -2.0f * c * u * u * u;
}

float EasingFunction::EaseInQuintD(float start, float end, float value) {
  return 5.0f * (end - start) * value * value * value * value;
}

float EasingFunction::EaseOutQuintD(float start, float end, float value) {
  float u = value - 1.0f;
  return 5.0f * (end - start) * u * u * u * u;
}

float EasingFunction::EaseInOutQuintD(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return 2.5f * c * w * w * w * w;
  float u = w - 2.0f;
  return 2.5f * c * u * u * u * u;
}

float EasingFunction::EaseInSineD(float start, float end, float value) {
  return 0.5f * k_Pi * (end - start) * Mathf::Sin(0.5f * k_Pi * value);
}

float EasingFunction::EaseOutSineD(float start, float end, float value) {
  return (k_Pi * 0.5f) * (end - start) * Mathf::Cos(value * (k_Pi * 0.5f));
}

// Needs no doubled time because the curve has no branches, so this is the slope by value itself.
// It peaks at value 0.5 with about 1.57 * c.
float EasingFunction::EaseInOutSineD(float start, float end, float value) {
  return 0.5f * k_Pi * (end - start) * Mathf::Sin(k_Pi * value);
}

float EasingFunction::EaseInExpoD(float start, float end, float value) {
  return 10.0f * k_Ln2 * (end - start) * pow2(10.0f * (value - 1.0f));
}

// The factor 2 of 10 * ln 2 has moved into the exponent, hence 5 and 2^(1 - 10 * value).
float EasingFunction::EaseOutExpoD(float start, float end, float value) {
  return 5.0f * k_Ln2 * (end - start) * pow2(1.0f - 10.0f * value);
}

// Dividing by 2^(10u) in the second half is the same as multiplying by 2^(-10u). Both halves give
// 5 * ln 2 * c, about 3.47 * c, at the join.
float EasingFunction::EaseInOutExpoD(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  float u = w - 1.0f;
  if (w < 1.0f) return 5.0f * k_Ln2 * c * pow2(10.0f * u);
  return 5.0f * k_Ln2 * c / pow2(10.0f * u);
}

// Value 0.6 gives 0.6 / 0.8 = 0.75 * c. The divisor shrinks to 0 at value 1, where the circle
// stands vertical.
float EasingFunction::EaseInCircD(float start, float end, float value) {
  return (end - start) * value / Mathf::Sqrt(1.0f - value * value);
}

float EasingFunction::EaseOutCircD(float start, float end, float value) {
  float u = value - 1.0f;
  return -(end - start) * u / Mathf::Sqrt(1.0f - u * u);
}

float EasingFunction::EaseInOutCircD(float start, float end, float value) {
  float c = end - start;
  float w = value / 0.5f;
  if (w < 1.0f) return c * w / (2.0f * Mathf::Sqrt(1.0f - w * w));
  float u = w - 2.0f;
  return -c * u / (2.0f * Mathf::Sqrt(1.0f - u * u));
}

float EasingFunction::SpringD(float start, float end, float value) {
  float c = end - start;
  float v = Mathf::Clamp01(value);
  float q = 1.0f - v;
  float v3 = v * v * v;
  float theta = k_Pi * v * (2.5f * v3 + 0.2f);
  float sinTheta = Mathf::Sin(theta);
  float q22 = Mathf::Pow(q, 2.2f);
  return c * (6.0f * q / 5.0f + 1.0f) *
             (-2.2f * Mathf::Pow(q, 1.2f) * sinTheta +
              q22 * (k_Pi * (2.5f * v3 + 0.2f) + 7.5f * k_Pi * v3) * Mathf::Cos(theta) + 1.0f) -
         6.0f * c * (q22 * sinTheta + v / 5.0f);
}

// Time and height are both reversed in the in-bounce, so the two sign changes cancel and the
// mirrored slope needs no minus.
float EasingFunction::EaseInBounceD(float start, float end, float value) {
  return EaseOutBounceD(0.0f, end - start, 1.0f - value);
}

float EasingFunction::EaseOutBounceD(float start, float end, float value) {
  float c = end - start;
  if (value < 1.0f / 2.75f) return 2.0f * k_BounceFactor * c * value;
  if (value < 2.0f / 2.75f) return 2.0f * k_BounceFactor * c * (value - 1.5f / 2.75f);
  if (value < 2.5f / 2.75f) return 2.0f * k_BounceFactor * c * (value - 2.25f / 2.75f);
  return 2.0f * k_BounceFactor * c * (value - 2.625f / 2.75f);
}

float EasingFunction::EaseInOutBounceD(float start, float end, float value) {
  float c = end - start;
  if (value < 0.5f) return EaseInBounceD(0.0f, c, value * 2.0f) * 0.5f;
  return EaseOutBounceD(0.0f, c, value * 2.0f - 1.0f) * 0.5f;
}

// Derivative of (s + 1) * value^3 - s * value^2. It is negative up to about 0.42, during the
// backing away, and reaches (s + 3) * c at value 1.
float EasingFunction::EaseInBackD(float start, float end, float value) {
  float c = end - start;
  const float s = k_BackOvershoot;
  return 3.0f * (s + 1.0f) * c * value * value - 2.0f * s * c * value;
}

float EasingFunction::EaseOutBackD(float start, float end, float value) {
  float c = end - start;
  const float s = k_BackOvershoot;
  float u = value - 1.0f;
  return c * ((s + 1.0f) * u * u + 2.0f * u * ((s + 1.0f) * u + s));
}

float EasingFunction::EaseInOutBackD(float start, float end, float value) {
  float c = end - start;
  const float s = k_BackInOutOvershoot;
  float w = value / 0.5f;
  if (w < 1.0f) return 0.5f * c * (s + 1.0f) * w * w + c * w * ((s + 1.0f) * w - s);
  float u = w - 2.0f;
  return 0.5f * c * ((s + 1.0f) * u * u + 2.0f * u * ((s + 1.0f) * u + s));
}

// With the phase at a quarter period, the in curve is the out curve reversed in time and height,
// so the out slope at 1 - value applies without a sign change.
float EasingFunction::EaseInElasticD(float start, float end, float value) {
  return EaseOutElasticD(start, end, 1.0f - value);
}

float EasingFunction::EaseOutElasticD(float start, float end, float value) {
  const float a = end - start;
  const float p = k_ElasticPeriod;
  // Twice the decay 2^(-10 * value) of the curve; the factor 2 is taken out of 2 * pi / p and 10 *
  // ln 2 in the return line.
  float envelope = pow2(1.0f - 10.0f * value);
  float phase = 2.0f * k_Pi * (value - k_ElasticPhase) / p;
  return a * k_Pi * envelope * Mathf::Cos(phase) / p - 5.0f * k_Ln2 * a * envelope * Mathf::Sin(phase);
}

float EasingFunction::EaseInOutElasticD(float start, float end, float value) {
  const float a = end - start;
  const float p = k_ElasticPeriod;
  float w = value / 0.5f;
  float u = w - 1.0f;
  float phase = 2.0f * k_Pi * (u - k_ElasticPhase) / p;
  // Multiplies the slope in the first half and divides it in the second, mirroring the swell and
  // the fading of the wave around u = 0.
  float growth = pow2(10.0f * u);
  if (w < 1.0f) {
    return -5.0f * k_Ln2 * a * growth * Mathf::Sin(phase) - a * k_Pi * growth * Mathf::Cos(phase) / p;
  }
  return a * k_Pi * Mathf::Cos(phase) / (p * growth) - 5.0f * k_Ln2 * a * Mathf::Sin(phase) / growth;
}

// ---- Lookup ----

namespace {

// Indexed by the Ease value.
constexpr std::array<EasingFunction::Function, 32> k_Curves{
    EasingFunction::Linear,        EasingFunction::EaseInQuad,      EasingFunction::EaseOutQuad,
    EasingFunction::EaseInOutQuad, EasingFunction::EaseInCubic,     EasingFunction::EaseOutCubic,
    EasingFunction::EaseInOutCubic, EasingFunction::EaseInQuart,    EasingFunction::EaseOutQuart,
    EasingFunction::EaseInOutQuart, EasingFunction::EaseInQuint,    EasingFunction::EaseOutQuint,
    EasingFunction::EaseInOutQuint, EasingFunction::EaseInSine,     EasingFunction::EaseOutSine,
    EasingFunction::EaseInOutSine, EasingFunction::EaseInExpo,      EasingFunction::EaseOutExpo,
    EasingFunction::EaseInOutExpo, EasingFunction::EaseInCirc,      EasingFunction::EaseOutCirc,
    EasingFunction::EaseInOutCirc, EasingFunction::Spring,          EasingFunction::EaseInBounce,
    EasingFunction::EaseOutBounce, EasingFunction::EaseInOutBounce, EasingFunction::EaseInBack,
    EasingFunction::EaseOutBack,   EasingFunction::EaseInOutBack,   EasingFunction::EaseInElastic,
    EasingFunction::EaseOutElastic, EasingFunction::EaseInOutElastic,
};

// Must keep the order of k_Curves entry by entry, or an ease would be paired with the slope of
// another curve. An entry left out at the end would compile and become a null pointer, since
// std::array fills missing elements with zero.
constexpr std::array<EasingFunction::Function, 32> k_Slopes{
    EasingFunction::LinearD,        EasingFunction::EaseInQuadD,      EasingFunction::EaseOutQuadD,
    EasingFunction::EaseInOutQuadD, EasingFunction::EaseInCubicD,     EasingFunction::EaseOutCubicD,
    EasingFunction::EaseInOutCubicD, EasingFunction::EaseInQuartD,    EasingFunction::EaseOutQuartD,
    EasingFunction::EaseInOutQuartD, EasingFunction::EaseInQuintD,    EasingFunction::EaseOutQuintD,
    EasingFunction::EaseInOutQuintD, EasingFunction::EaseInSineD,     EasingFunction::EaseOutSineD,
    EasingFunction::EaseInOutSineD, EasingFunction::EaseInExpoD,      EasingFunction::EaseOutExpoD,
    EasingFunction::EaseInOutExpoD, EasingFunction::EaseInCircD,      EasingFunction::EaseOutCircD,
    EasingFunction::EaseInOutCircD, EasingFunction::SpringD,          EasingFunction::EaseInBounceD,
    EasingFunction::EaseOutBounceD, EasingFunction::EaseInOutBounceD, EasingFunction::EaseInBackD,
    EasingFunction::EaseOutBackD,   EasingFunction::EaseInOutBackD,   EasingFunction::EaseInElasticD,
    EasingFunction::EaseOutElasticD, EasingFunction::EaseInOutElasticD,
};

// Serves both getters; what is the name of the caller, used in the warning text.
EasingFunction::Function lookUp(const std::array<EasingFunction::Function, 32>& table, EasingFunction::Ease ease,
                                const char* what) {
  auto index = static_cast<std::int32_t>(ease);
  // The index is signed, so a negative number cast to Ease has to be rejected as well as one past
  // the end.
  if (index < 0 || index >= static_cast<std::int32_t>(table.size())) {
    engine::Log::Warning(std::string(what) + ": " + std::to_string(index) + " is not an ease");
    return nullptr;
  }
  return table[static_cast<size_t>(index)];
}

}  // namespace

EasingFunction::Function EasingFunction::GetEasingFunction(Ease easingFunction) {
  return lookUp(k_Curves, easingFunction, "GetEasingFunction");
}

EasingFunction::Function EasingFunction::GetEasingFunctionDerivative(Ease easingFunction) {
  return lookUp(k_Slopes, easingFunction, "GetEasingFunctionDerivative");
}
