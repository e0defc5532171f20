/*
 * Maps a progress value to a position between two floats along a chosen curve, and gives the
 * matching rate of change. Callers either name a curve directly or pass an Ease to a getter and
 * keep the returned pointer, which works because curves and slopes share one signature. The
 * functions are static and hold no state, so no instance and no order of calls is needed. A getter
 * can return nullptr, so its result has to be tested before it is called.
 */
#pragma once

#include <cstdint>

// Easing curves (Penner's equations over a duration of 1, plus a spring) and their slopes.
// Each maps value 0..1 to start..end in float32. Only Linear, Spring and SpringD clamp the value;
// the others extrapolate outside 0..1.
class EasingFunction {
 public:
  // The numbers are positions in the curve and slope tables, so a new ease belongs at the end,
  // together with an entry in both tables and a larger table size. The fixed underlying type lets
  // any 32-bit integer be cast to Ease, which is why the getters check the range.
  enum class Ease : std::int32_t {
    Linear = 0,
    EaseInQuad = 1,
    EaseOutQuad = 2,
    EaseInOutQuad = 3,
    EaseInCubic = 4,
    EaseOutCubic = 5,
    EaseInOutCubic = 6,
    EaseInQuart = 7,
    EaseOutQuart = 8,
    EaseInOutQuart = 9,
    EaseInQuint = 10,
    EaseOutQuint = 11,
    EaseInOutQuint = 12,
    EaseInSine = 13,
    EaseOutSine = 14,
    EaseInOutSine = 15,
    EaseInExpo = 16,
    EaseOutExpo = 17,
    EaseInOutExpo = 18,
    EaseInCirc = 19,
    EaseOutCirc = 20,
    EaseInOutCirc = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
  };

  // A curve or a slope: (start, end, value) to the eased result.
  using Function = float (*)(float start, float end, float value);

  // The slope of 2^x is this factor times 2^x.
  static constexpr float NATURAL_LOG_OF_2 = 0.6931472f;

  // The curve named by the ease; nullptr (with a warning) for a value outside the enumeration.
  static Function GetEasingFunction(Ease easingFunction);
  // The slope twin of the same curve; nullptr (with a warning) outside the enumeration.
  static Function GetEasingFunctionDerivative(Ease easingFunction);

  static float Linear(float start, float end, float value);
  static float EaseInQuad(float start, float end, float value);
  static float EaseOutQuad(float start, float end, float value);
  static float EaseInOutQuad(float start, float end, float value);
  static float EaseInCubic(float start, float end, float value);
  static float EaseOutCubic(float start, float end, float value);
  static float EaseInOutCubic(float start, float end, float value);
  static float EaseInQuart(float start, float end, float value);
  static float EaseOutQuart(float start, float end, float value);
  static float EaseInOutQuart(float start, float end, float value);
  static float EaseInQuint(float start, float end, float value);
  static float EaseOutQuint(float start, float end, float value);
  static float EaseInOutQuint(float start, float end, float value);
  static float EaseInSine(float start, float end, float value);
  static float EaseOutSine(float start, float end, float value);
  static float EaseInOutSine(float start, float end, float value);
  // The exponential curves do not quite touch their ends. From 0 to 1, EaseInExpo gives 1/1024 at
  // value 0, EaseOutExpo gives 1023/1024 at value 1, and EaseInOutExpo is off by 1/2048 at both.
  static float EaseInExpo(float start, float end, float value);
  static float EaseOutExpo(float start, float end, float value);
  static float EaseInOutExpo(float start, float end, float value);
  // Keep value within 0..1 for the circular curves: the number under the root turns negative
  // beyond 1 in EaseInCirc and below 0 in EaseOutCirc.
  static float EaseInCirc(float start, float end, float value);
  static float EaseOutCirc(float start, float end, float value);
  static float EaseInOutCirc(float start, float end, float value);
  static float Spring(float start, float end, float value);
  // For value in 0..1 the bounce curves stay between start and end, touching the limit several
  // times.
  static float EaseInBounce(float start, float end, float value);
  static float EaseOutBounce(float start, float end, float value);
  static float EaseInOutBounce(float start, float end, float value);
  // The back curves leave the range between start and end even for value in 0..1: EaseInBack(0, 1,
  // 0.42) is about -0.1.
  static float EaseInBack(float start, float end, float value);
  static float EaseOutBack(float start, float end, float value);
  static float EaseInOutBack(float start, float end, float value);
  // The elastic curves swing further out still: EaseOutElastic(0, 1, 0.15) is about 1.35.
  static float EaseInElastic(float start, float end, float value);
  static float EaseOutElastic(float start, float end, float value);
  static float EaseInOutElastic(float start, float end, float value);

  // Slopes. The in-out twins, except EaseInOutSineD, give the slope with respect to the doubled
  // time 2 * value; SpringD and EaseInElasticD follow their classic forms, not the exact slopes.
  static float LinearD(float start, float end, float value);
  static float EaseInQuadD(float start, float end, float value);
  static float EaseOutQuadD(float start, float end, float value);
  static float EaseInOutQuadD(float start, float end, float value);
  static float EaseInCubicD(float start, float end, float value);
  static float EaseOutCubicD(float start, float end, float value);
  static float EaseInOutCubicD(float start, float end, float value);
  static float EaseInQuartD(float start, float end, float value);
  static float EaseOutQuartD(float start, float end, float value);
  static float EaseInOutQuartD(float start, float end, float value);
  static float EaseInQuintD(float start, float end, float value);
  static float EaseOutQuintD(float start, float end, float value);
  static float EaseInOutQuintD(float start, float end, float value);
  static float EaseInSineD(float start, float end, float value);
  static float EaseOutSineD(float start, float end, float value);
  static float EaseInOutSineD(float start, float end, float value);
  static float EaseInExpoD(float start, float end, float value);
  static float EaseOutExpoD(float start, float end, float value);
  static float EaseInOutExpoD(float start, float end, float value);
  // The circular slopes have a zero divisor where the curve is vertical: at value 1 here, at 0 in
  // EaseOutCircD and at 0.5 in EaseInOutCircD.
  static float EaseInCircD(float start, float end, float value);
  static float EaseOutCircD(float start, float end, float value);
  static float EaseInOutCircD(float start, float end, float value);
  static float SpringD(float start, float end, float value);
  static float EaseInBounceD(float start, float end, float value);
  static float EaseOutBounceD(float start, float end, float value);
  static float EaseInOutBounceD(float start, float end, float value);
  static float EaseInBackD(float start, float end, float value);
  static float EaseOutBackD(float start, float end, float value);
  static float EaseInOutBackD(float start, float end, float value);
  static float EaseInElasticD(float start, float end, float value);
  static float EaseOutElasticD(float start, float end, float value);
  static float EaseInOutElasticD(float start, float end, float value);
};
