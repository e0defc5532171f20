/*
 * Checks the easing curves and their slopes against one table with a row per Ease value. The
 * lookup test ties each row to the enum and to the function pointers that EasingFunction returns;
 * the later tests then call those pointers directly, for end points, interior values and slopes.
 * Curves that break a general rule, such as the exponential, spring and elastic ones, are adjusted
 * for, skipped or pinned in tests of their own.
 */
#include "foundation/Util/EasingFunction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LogCapture.h"

using Ease = EasingFunction::Ease;
using Function = EasingFunction::Function;

namespace {

// One row of the table. Rows must stand in the order of the enum, since the lookup test uses the
// row index as the expected Ease value.
struct Curve {
  Ease ease;
  const char* name;
  Function curve;
  Function slope;
  // Curve values for start 0, end 1 at values 0.25 and 0.5.
  double atQuarter;
  // Stored as double for a unit range; other ranges are derived from it as start + span * value.
  double atHalf;
  // The slope is taken with respect to 2 * value.
  bool slopeOfDoubledTime;
};

// Builds the first four members from one name: CURVE(EaseInQuad) gives Ease::EaseInQuad,
// "EaseInQuad", EasingFunction::EaseInQuad and EasingFunction::EaseInQuadD. A row therefore cannot
// pair a curve with the slope of another.
#define CURVE(n) Ease::n, #n, EasingFunction::n, EasingFunction::n##D

// Values worked out by hand from the closed forms (2^-7.5, 1 - cos(pi/8), ...).
const Curve k_Curves[] = {
    {CURVE(Linear), 0.25, 0.5, false},
    {CURVE(EaseInQuad), 0.0625, 0.25, false},
    {CURVE(EaseOutQuad), 0.4375, 0.75, false},
    {CURVE(EaseInOutQuad), 0.125, 0.5, true},
    {CURVE(EaseInCubic), 0.015625, 0.125, false},
    {CURVE(EaseOutCubic), 0.578125, 0.875, false},
    {CURVE(EaseInOutCubic), 0.0625, 0.5, true},
    {CURVE(EaseInQuart), 0.00390625, 0.0625, false},
    {CURVE(EaseOutQuart), 0.68359375, 0.9375, false},
    {CURVE(EaseInOutQuart), 0.03125, 0.5, true},
    {CURVE(EaseInQuint), 0.0009765625, 0.03125, false},
    {CURVE(EaseOutQuint), 0.7626953125, 0.96875, false},
    {CURVE(EaseInOutQuint), 0.015625, 0.5, true},
    {CURVE(EaseInSine), 0.0761204675, 0.2928932188, false},
    {CURVE(EaseOutSine), 0.3826834324, 0.7071067812, false},
    {CURVE(EaseInOutSine), 0.1464466094, 0.5, false},
    {CURVE(EaseInExpo), 0.0055242717, 0.03125, false},
    {CURVE(EaseOutExpo), 0.8232233047, 0.96875, false},
    {CURVE(EaseInOutExpo), 0.015625, 0.5, true},
    {CURVE(EaseInCirc), 0.0317541634, 0.1339745962, false},
    {CURVE(EaseOutCirc), 0.6614378278, 0.8660254038, false},
    {CURVE(EaseInOutCirc), 0.0669872981, 0.5, true},
    {CURVE(Spring), 0.6633367090, 1.0510158019, false},
    {CURVE(EaseInBounce), 0.02734375, 0.234375, false},
    {CURVE(EaseOutBounce), 0.47265625, 0.765625, false},
    {CURVE(EaseInOutBounce), 0.1171875, 0.5, true},
    {CURVE(EaseInBack), -0.0641365625, -0.0876975, false},
    {CURVE(EaseOutBack), 0.8174096875, 1.0876975, false},
    {CURVE(EaseInOutBack), -0.0996818438, 0.5, true},
    {CURVE(EaseInElastic), -0.0055242717, -0.015625, false},
    {CURVE(EaseOutElastic), 0.9116116524, 1.015625, false},
    {CURVE(EaseInOutElastic), -0.0078125, 0.5, true},
};

#undef CURVE

}  // namespace

TEST(EasingFunction, LookupGivesTheCurveAndSlopeOfEveryEase) {
  // Keeps the table and the loop bound below in step: a row added or removed stops the build.
  static_assert(sizeof(k_Curves) / sizeof(k_Curves[0]) == 32);
  for (int i = 0; i < 32; ++i) {
    const Curve& c = k_Curves[i];
    // Asserted rather than expected, because after one misplaced row every later comparison would
    // be against the wrong curve.
    ASSERT_EQ(static_cast<int>(c.ease), i) << c.name;
    EXPECT_EQ(EasingFunction::GetEasingFunction(c.ease), c.curve) << c.name;
    EXPECT_EQ(EasingFunction::GetEasingFunctionDerivative(c.ease), c.slope) << c.name;
  }
  engine::LogCapture log;
  // 32 is one past the last ease and -1 one before the first. Both lookups answer null for them
  // and log one warning per call, which makes four.
  EXPECT_EQ(EasingFunction::GetEasingFunction(static_cast<Ease>(32)), nullptr);
  EXPECT_EQ(EasingFunction::GetEasingFunction(static_cast<Ease>(-1)), nullptr);
  EXPECT_EQ(EasingFunction::GetEasingFunctionDerivative(static_cast<Ease>(32)), nullptr);
  EXPECT_EQ(EasingFunction::GetEasingFunctionDerivative(static_cast<Ease>(-1)), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

TEST(EasingFunction, EveryCurveRunsFromStartToEnd) {
  // A rising range, a falling one with a span of -3, and one that starts at zero.
  const float ranges[][2] = {{2.0f, 6.0f}, {5.0f, 2.0f}, {0.0f, 10.0f}};
  for (const Curve& c : k_Curves) {
    for (const auto& r : ranges) {
      float start = r[0];
      float end = r[1];
      float span = end - start;
      // The exponential curves never quite reach their ends.
      float atZero = start;
      float atOne = end;
      // 2^(10 * (value - 1)) is 2^-10 at value 0, so over the range 0 to 10 the curve starts near
      // 0.0098, far outside the tolerance of 1e-5.
      if (c.ease == Ease::EaseInExpo) atZero = start + span * std::exp2(-10.0f);
      if (c.ease == Ease::EaseOutExpo) atOne = start + span * (1.0f - std::exp2(-10.0f));
      if (c.ease == Ease::EaseInOutExpo) {
        // Each half of the in-out curve covers half the span, so the gap is halved too: 2^-11
        // instead of 2^-10.
        atZero = start + span * std::exp2(-11.0f);
        atOne = start + span * (1.0f - std::exp2(-11.0f));
      }
      EXPECT_NEAR(c.curve(start, end, 0.0f), atZero, 1e-5f) << c.name << " from " << start;
      EXPECT_NEAR(c.curve(start, end, 1.0f), atOne, 1e-5f) << c.name << " to " << end;
    }
  }
}

TEST(EasingFunction, InteriorValuesScaleWithTheRange) {
  // start 2, end 6: every curve is 2 + 4 * its unit value.
  for (const Curve& c : k_Curves) {
    EXPECT_NEAR(c.curve(0.0f, 1.0f, 0.25f), c.atQuarter, 2e-6) << c.name;
    EXPECT_NEAR(c.curve(0.0f, 1.0f, 0.5f), c.atHalf, 2e-6) << c.name;
    // EaseInQuad at 0.25 is 0.0625 on the unit range, so here it must give 2 + 4 * 0.0625 = 2.25.
    EXPECT_NEAR(c.curve(2.0f, 6.0f, 0.25f), 2.0 + 4.0 * c.atQuarter, 1e-5) << c.name;
    EXPECT_NEAR(c.curve(2.0f, 6.0f, 0.5f), 2.0 + 4.0 * c.atHalf, 1e-5) << c.name;
  }
  // The middle of a falling range: halfway from 5 down to 2.
  EXPECT_FLOAT_EQ(EasingFunction::EaseInOutElastic(5.0f, 2.0f, 0.5f), 3.5f);
}

TEST(EasingFunction, OnlyLinearAndSpringClampTheValue) {
  EXPECT_EQ(EasingFunction::Linear(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(EasingFunction::Linear(0, 10, -0.5f), 0.0f);
  EXPECT_FLOAT_EQ(EasingFunction::Spring(0, 1, 1.5f), EasingFunction::Spring(0, 1, 1.0f));
  EXPECT_FLOAT_EQ(EasingFunction::Spring(0, 1, -2.0f), 0.0f);
  EXPECT_FLOAT_EQ(EasingFunction::SpringD(0, 1, 3.0f), EasingFunction::SpringD(0, 1, 1.0f));
  // Unclamped, the square runs on past the end: 10 * 1.5^2 = 22.5. Below zero EaseOutQuad gives 10
  // * (1 - 2^2) = -30.
  EXPECT_FLOAT_EQ(EasingFunction::EaseInQuad(0, 10, 1.5f), 22.5f);
  EXPECT_FLOAT_EQ(EasingFunction::EaseOutQuad(0, 10, -1.0f), -30.0f);
  EXPECT_FLOAT_EQ(EasingFunction::LinearD(2, 6, 7.0f), 4.0f);
}

TEST(EasingFunction, ElasticCurvesHitTheirEndsExactly) {
  // Compared without a tolerance: at values 0 and 1 the elastic curves must return the start and
  // end themselves, not a rounded neighbour.
  EXPECT_EQ(EasingFunction::EaseInElastic(2, 6, 0), 2.0f);
  EXPECT_EQ(EasingFunction::EaseInElastic(2, 6, 1), 6.0f);
  EXPECT_EQ(EasingFunction::EaseOutElastic(2, 6, 0), 2.0f);
  EXPECT_EQ(EasingFunction::EaseOutElastic(2, 6, 1), 6.0f);
  EXPECT_EQ(EasingFunction::EaseInOutElastic(2, 6, 0), 2.0f);
  EXPECT_EQ(EasingFunction::EaseInOutElastic(2, 6, 1), 6.0f);
}

// Each slope against a central difference of its curve; the in-out twins answer per doubled time.
TEST(EasingFunction, SlopesMatchTheirCurves) {
  // Floats between 4 and 8 are about 4.8e-7 apart, which becomes an error near 2.4e-4 after
  // division by 2 * h. A much smaller step would let rounding swamp the slope.
  const double h = 1e-3;
  for (const Curve& c : k_Curves) {
    if (c.ease == Ease::Spring || c.ease == Ease::EaseInElastic) continue;  // classic forms, pinned below
    // One value in the first half of the in-out curves and two in the second, all clear of the
    // join at 0.5.
    for (float v : {0.3f, 0.6f, 0.85f}) {
      double numeric = (c.curve(2.0f, 6.0f, static_cast<float>(v + h)) - c.curve(2.0f, 6.0f, static_cast<float>(v - h))) /
                       (2.0 * h);
      // For u = 2 * value the slope per u is half the slope per value. EaseInOutQuad from 2 to 6
      // is 2 + 8 * v^2 in its first half: at 0.3 the slope is 4.8 per value and 2.4 per u.
      if (c.slopeOfDoubledTime) numeric /= 2.0;
      double slope = c.slope(2.0f, 6.0f, v);
      // The tolerance is relative for slopes steeper than 1 and absolute below that, so flat
      // stretches do not demand an impossible precision.
      EXPECT_NEAR(slope, numeric, 2e-3 * std::max(1.0, std::fabs(numeric))) << c.name << " at " << v;
    }
  }
}

TEST(EasingFunction, SpringAndElasticInSlopesKeepTheirClassicForms) {
  // Values of the classic formulas (not the exact slopes of their curves).
  EXPECT_NEAR(EasingFunction::SpringD(0, 1, 0.5f), 0.0536316, 1e-5);
  EXPECT_NEAR(EasingFunction::SpringD(0, 1, 0.25f), 1.5622093, 1e-5);
  for (float v : {0.2f, 0.45f, 0.7f}) {
    // The slope of the in curve is the out slope mirrored in time: 0.2 is compared with 0.8.
    EXPECT_FLOAT_EQ(EasingFunction::EaseInElasticD(2, 6, v), EasingFunction::EaseOutElasticD(2, 6, 1.0f - v));
  }
}
