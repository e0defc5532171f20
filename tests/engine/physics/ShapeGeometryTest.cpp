#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <ostream>
#include <string>

#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/ShapeProxy.h"
#include "tests/support/CaseNames.h"

using engine::ShapeGeometry;
using engine::ShapeProxy;

namespace {

ShapeProxy Box(float hx, float hy) {
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  return ShapeProxy::FromShape(box, 0);
}

b2Transform Pose(float x, float y, float angle) {
  b2Transform xf;
  xf.Set(b2Vec2(x, y), angle);
  return xf;
}

struct ShapePair {
  std::string name;
  ShapeProxy a;
  ShapeProxy b;
};

void PrintTo(const ShapePair& c, std::ostream* os) { *os << c.name; }

class GapAtLeast : public ::testing::TestWithParam<ShapePair> {};

// The box test may only ever say "apart" when the exact test agrees: every shape it skips must
// be at least that far away, near the origin and far out in a level, still or swept.
TEST_P(GapAtLeast, NeverExceedsTheGapOfTheExactTestAnywhereAlongTheSweep) {
  const ShapePair& c = GetParam();
  const b2Vec2 sweeps[] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, -1.5f}, {3.0f, 3.0f}, {-0.7f, 0.2f}};
  int checked = 0;
  for (const float base : {0.0f, 1000.0f}) {
    for (const float angle : {0.0f, 0.4f, 1.2f}) {
      const b2Transform xfA = Pose(base + 0.3f, base - 0.2f, angle);
      for (float dx = -3.0f; dx <= 3.0f; dx += 0.37f) {
        for (float dy = -3.0f; dy <= 3.0f; dy += 0.41f) {
          const b2Transform xfB = Pose(base + dx, base + dy, 0.5f * angle);
          for (const b2Vec2 sweep : sweeps) {
            const float bound = ShapeGeometry::GapAtLeast(c.a, xfA, c.b, xfB, sweep);
            for (int i = 0; i <= 16; ++i) {
              b2Transform moved = xfB;
              moved.p = xfB.p + (static_cast<float>(i) / 16.0f) * sweep;
              const float gap = ShapeGeometry::Distance(c.a, xfA, c.b, moved).gap;
              ASSERT_LE(bound, gap) << "B at (" << moved.p.x << ", " << moved.p.y << "), A turned " << angle;
              ++checked;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GapAtLeast,
    ::testing::Values(
        ShapePair{"box and box", Box(0.5f, 0.25f), Box(1.0f, 0.1f)},
        ShapePair{"box and circle", Box(0.5f, 0.5f), ShapeProxy::Capsule({0.2f, 0.0f}, {0.2f, 0.0f}, 0.5f)},
        ShapePair{"box and capsule", Box(2.0f, 0.5f), ShapeProxy::Capsule({0.0f, -0.25f}, {0.0f, 0.25f}, 0.26f)},
        ShapePair{"segment and capsule", ShapeProxy::Capsule({-1.0f, 0.0f}, {1.0f, 0.3f}, 0.0f),
                  ShapeProxy::Capsule({0.0f, -0.25f}, {0.0f, 0.25f}, 0.26f)},
        ShapePair{"circle and point", ShapeProxy::Capsule({0.0f, 0.0f}, {0.0f, 0.0f}, 0.4f),
                  ShapeProxy::Capsule({0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f)}),
    testsupport::NameOfCase{});

TEST(ShapeGeometryCastTest, ShortLongAndGrazingSweepsHitOnlyWhatTheyReach) {
  const ShapeProxy wall = Box(0.5f, 0.5f);
  const b2Transform at = Pose(0.0f, 0.0f, 0.0f);
  const ShapeProxy ball = ShapeProxy::Capsule({0.0f, 0.0f}, {0.0f, 0.0f}, 0.25f);
  ShapeGeometry::Sweep hit;
  // Just far enough to reach the wall's face, and a hundredth short of it.
  ASSERT_TRUE(ShapeGeometry::Cast(wall, at, ball, Pose(-2.0f, 0.0f, 0.0f), b2Vec2(1.26f, 0.0f), hit));
  EXPECT_NEAR(hit.fraction * 1.26f, 1.25f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_FALSE(ShapeGeometry::Cast(wall, at, ball, Pose(-2.0f, 0.0f, 0.0f), b2Vec2(1.24f, 0.0f), hit));
  // A long sweep that passes a hair above the wall, and one a little lower that clips its corner.
  EXPECT_FALSE(ShapeGeometry::Cast(wall, at, ball, Pose(-5.0f, 0.76f, 0.0f), b2Vec2(10.0f, 0.0f), hit));
  ASSERT_TRUE(ShapeGeometry::Cast(wall, at, ball, Pose(-5.0f, 0.74f, 0.0f), b2Vec2(10.0f, 0.0f), hit));
  EXPECT_GT(hit.fraction, 0.4f);
  EXPECT_LT(hit.fraction, 0.5f);
  // Far away along a short sweep, and far away along a sweep that is long enough to get there.
  EXPECT_FALSE(ShapeGeometry::Cast(wall, at, ball, Pose(-3.0f, 0.0f, 0.0f), b2Vec2(0.5f, 0.0f), hit));
  ASSERT_TRUE(ShapeGeometry::Cast(wall, at, ball, Pose(-30.0f, 0.0f, 0.0f), b2Vec2(40.0f, 0.0f), hit));
  EXPECT_NEAR(hit.fraction * 40.0f, 29.25f, 1e-3f);
}

}  // namespace
