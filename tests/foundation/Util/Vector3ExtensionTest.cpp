/*
 * Checks the list conversions between Vector2 and Vector3: order is kept, z is dropped one way and
 * set to 0 the other, and empty stays empty.
 */
#include "foundation/Util/Vector3Extension.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vector2;
using engine::Vector3;

TEST(Vector3Extension, ConvertsBetweenTwoAndThreeDimensions) {
  std::vector<Vector3> points{{1, 2, 3}, {-4, 5, -6}};
  EXPECT_EQ(Vector3Extension::toVector2(points), (std::vector<Vector2>{{1, 2}, {-4, 5}}));
  std::vector<Vector2> flat{{7, 8}};
  EXPECT_EQ(Vector3Extension::toVector3(flat), (std::vector<Vector3>{{7, 8, 0}}));
  EXPECT_TRUE(Vector3Extension::toVector2({}).empty());
}
