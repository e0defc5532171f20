/*
 * Checks the plain geometry behind terrain: splitting outlines into convex pieces and triangles,
 * clipping, normals, corner smoothing and the choice of edge by direction. No engine is needed,
 * since the functions take lists of points and return new ones. Most splitting tests rest on one
 * idea: the areas of the parts must add up to the area of the outline. A gap lowers the sum and an
 * overlap raises it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/terrain/TerrainGeometry.h"
#include "engine/terrain/TerrainMaterial.h"
#include "tests/support/CaseNames.h"

using engine::TerrainGeometry;
using engine::TerrainMaterial;
using engine::Vector2;

namespace {

// SignedArea2 gives twice the area with a sign for the winding, so the absolute value is halved
// and either direction gives the same result.
float area(const std::vector<Vector2>& outline) { return std::fabs(TerrainGeometry::SignedArea2(outline)) * 0.5f; }

// Takes the cross product at each corner, wrapping round at the end; a negative one is a clockwise
// turn. From (0, 0) to (4, 0) to (4, 1) it is 4 * 1 - 0 * 0 = 4, a left turn. The small negative
// limit lets corners on a straight line pass despite rounding.
bool isConvexAnticlockwise(const std::vector<Vector2>& piece) {
  const std::size_t n = piece.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = piece[i], b = piece[(i + 1) % n], c = piece[(i + 2) % n];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-5f) return false;
  }
  return true;
}

// An L of two 4 x 1 arms: concave, so it takes two pieces at least.
const std::vector<Vector2> k_L{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};

}  // namespace

TEST(TerrainGeometry, ConvexPiecesCoverAConcaveOutlineInEitherWinding) {
  // The same L drawn the other way round: the pieces must come out anticlockwise even when the
  // input is not.
  std::vector<Vector2> clockwise(k_L.rbegin(), k_L.rend());
  for (const auto& outline : {k_L, clockwise}) {
    const auto pieces = TerrainGeometry::ConvexPieces(outline);
    ASSERT_GE(pieces.size(), 2u);
    float total = 0.0f;
    for (const auto& piece : pieces) {
      EXPECT_LE(piece.size(), TerrainGeometry::k_MaxPieceCorners);
      EXPECT_TRUE(isConvexAnticlockwise(piece));
      total += area(piece);
    }
    // The L covers 4 + 3 = 7 square units in both windings.
    EXPECT_NEAR(total, area(outline), 1e-4f);
  }
}

TEST(TerrainGeometry, AConvexOutlineStaysOnePieceUntilItHasTooManyCorners) {
  std::vector<Vector2> octagon, circle;
  for (int i = 0; i < 8; ++i) octagon.push_back({std::cos(i * 0.785398f), std::sin(i * 0.785398f)});
  for (int i = 0; i < 20; ++i) circle.push_back({std::cos(i * 0.314159f), std::sin(i * 0.314159f)});
  EXPECT_EQ(TerrainGeometry::ConvexPieces(octagon).size(), 1u);
  const auto pieces = TerrainGeometry::ConvexPieces(circle);
  // Each cut puts two corners into both pieces, so two pieces of a 20-corner outline need 22
  // corners between them. With a limit of eight, say, that is too many, while three pieces hold 24
  // = 20 + 4.
  EXPECT_GE(pieces.size(), 3u);
  float total = 0.0f;
  for (const auto& p : pieces) total += area(p);
  EXPECT_NEAR(total, area(circle), 1e-4f);
}

TEST(TerrainGeometry, TrianglesOfAnOutlineAddUpToItsArea) {
  const auto triangles = TerrainGeometry::Triangulate(k_L);
  // Triangles come as indices into the outline, and a simple outline of n corners gives n - 2 of
  // them: four for the L.
  EXPECT_EQ(triangles.size(), k_L.size() - 2);
  float total = 0.0f;
  for (const auto& t : triangles) total += area({k_L[t[0]], k_L[t[1]], k_L[t[2]]});
  EXPECT_NEAR(total, area(k_L), 1e-4f);
}

TEST(TerrainGeometry, ClippingToACellKeepsOnlyWhatLiesInside) {
  const std::vector<Vector2> triangle{{0, 0}, {4, 0}, {0, 4}};
  // The sloping side is x + y = 4. The first cell touches it at (2, 2) and is covered whole; the
  // second meets the triangle in that one point, so its area is 0; the third keeps half a cell,
  // with corners (2, 0), (4, 0) and (2, 2).
  EXPECT_NEAR(area(TerrainGeometry::ClipToRect(triangle, {0, 0, 2, 2})), 4.0f, 1e-5f);
  EXPECT_NEAR(area(TerrainGeometry::ClipToRect(triangle, {2, 2, 2, 2})), 0.0f, 1e-5f);
  EXPECT_NEAR(area(TerrainGeometry::ClipToRect(triangle, {2, 0, 2, 2})), 2.0f, 1e-5f);
}

TEST(TerrainGeometry, OutwardNormalsFaceAwayFromTheSolidAndUpForOpenGround) {
  const std::vector<Vector2> box{{0, 0}, {2, 0}, {2, 1}, {0, 1}};  // anticlockwise: bottom, right, top, left
  const std::vector<Vector2> expected{{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  // Normal i belongs to the segment from point i to the next one. A closed path also has the
  // segment back to the start, so four points give four normals, and an open path has one fewer
  // than its points.
  EXPECT_EQ(TerrainGeometry::OutwardNormals(box, true), expected);
  const std::vector<Vector2> reversed(box.rbegin(), box.rend());  // clockwise: top, right, bottom, left
  const std::vector<Vector2> expectedReversed{{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  EXPECT_EQ(TerrainGeometry::OutwardNormals(reversed, true), expectedReversed);
  // Open ground faces up whichever way it was drawn.
  EXPECT_EQ(TerrainGeometry::OutwardNormals({{0, 0}, {3, 0}}, false), (std::vector<Vector2>{{0, 1}}));
  EXPECT_EQ(TerrainGeometry::OutwardNormals({{3, 0}, {0, 0}}, false), (std::vector<Vector2>{{0, 1}}));
}

TEST(TerrainGeometry, SmoothingRoundsEachCornerAndKeepsTheStraightsAndTheOpenEnds) {
  // The point 0.001 from the first and the repeated closing point are both dropped, leaving the
  // four real corners.
  const std::vector<Vector2> box = TerrainGeometry::Clean({{0, 0}, {0, 0.001f}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, true);
  ASSERT_EQ(box.size(), 4u);
  const auto round = TerrainGeometry::Smooth(box, true, 0.5f, 4);
  // Four steps make five points a corner, so corner k fills places 5k to 5k + 4. Places 5 and 9
  // below are therefore the first and last points of the round at (4, 0).
  ASSERT_EQ(round.size(), 4u * 5u);
  for (Vector2 p : round) {
    EXPECT_TRUE(p.x >= 0.0f && p.x <= 4.0f && p.y >= 0.0f && p.y <= 4.0f) << p.x << ", " << p.y;
    // The sharp corners themselves must be gone and not just have points added beside them.
    for (Vector2 corner : box) EXPECT_GT(Vector2::Distance(p, corner), 0.1f);
  }
  // Each straight keeps its middle: its cut starts half a unit from each corner.
  EXPECT_EQ(round[5], Vector2(3.5f, 0.0f));
  EXPECT_EQ(round[9], Vector2(4.0f, 0.5f));
  // A short segment takes a smaller radius, so the rounds never overlap.
  const auto tight = TerrainGeometry::Smooth({{0, 0}, {0.5f, 0}, {0.5f, 3}}, false, 0.5f, 4);
  EXPECT_EQ(tight.front(), Vector2(0, 0));
  EXPECT_EQ(tight.back(), Vector2(0.5f, 3));
  // The first segment is 0.5 long, so the cut is 0.2 instead of 0.5. Staying under half a segment
  // leaves room for a round at its other end.
  EXPECT_EQ(tight[1], Vector2(0.3f, 0.0f));
}

namespace {

struct EdgeCase {
  std::string name;
  float degreesFromUp;  // the outward normal, turned clockwise from up
  TerrainMaterial::Edge edge;
};
// GoogleTest finds this through the type's namespace and prints the case's name on failure instead
// of its raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class TerrainEdgeChoice : public ::testing::TestWithParam<EdgeCase> {};

}  // namespace

TEST_P(TerrainEdgeChoice, PicksThePieceByTheWayTheSegmentFaces) {
  const TerrainMaterial material;  // the default ranges: top to 50 degrees, bottom from 130
  const float r = GetParam().degreesFromUp * 3.14159265f / 180.0f;
  // Sine before cosine, because the angle is measured clockwise from up: 0 gives (0, 1), 90 gives
  // (1, 0) facing right and -90 gives (-1, 0) facing left.
  EXPECT_EQ(material.EdgeFor({std::sin(r), std::cos(r)}), GetParam().edge);
}

// The cases near a limit stay half a degree or more away from it, so rounding in the conversion to
// radians cannot change the answer. Negative angles show that the top range is the same on both
// sides.
INSTANTIATE_TEST_SUITE_P(
    Table, TerrainEdgeChoice,
    ::testing::Values(EdgeCase{"flat ground is top", 0.0f, TerrainMaterial::Edge::Top},
                      EdgeCase{"a slope rising to the left is top", 30.0f, TerrainMaterial::Edge::Top},
                      EdgeCase{"a slope rising to the right is top", -30.0f, TerrainMaterial::Edge::Top},
                      EdgeCase{"the top range ends at fifty degrees", 49.5f, TerrainMaterial::Edge::Top},
                      EdgeCase{"just past it is a right side", 50.5f, TerrainMaterial::Edge::Right},
                      EdgeCase{"a wall facing right is the right side", 90.0f, TerrainMaterial::Edge::Right},
                      EdgeCase{"a wall facing left is the left side", -90.0f, TerrainMaterial::Edge::Left},
                      EdgeCase{"an overhang facing down left is the left side", -125.0f, TerrainMaterial::Edge::Left},
                      EdgeCase{"a steep underside is bottom", 131.0f, TerrainMaterial::Edge::Bottom},
                      EdgeCase{"a ceiling is bottom", 180.0f, TerrainMaterial::Edge::Bottom}),
    testsupport::NameOfCase{});

TEST(TerrainGeometry, ALongStaircaseWithRoundedCornersBreaksIntoValidPieces) {
  // Level-sized ground: forty steps up, then straight down and back along the bottom.
  std::vector<Vector2> stairs{{0, -2}};
  // Each step adds its left and right ends; the next starts at the same x, half a unit higher.
  // With the two bottom corners that makes 82 points, and five for each after smoothing gives 410.
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>(i) * 2.0f, y = static_cast<float>(i) * 0.5f;
    stairs.insert(stairs.end(), {{x, y}, {x + 2.0f, y}});
  }
  stairs.push_back({80, -2});
  const auto outline = TerrainGeometry::Smooth(stairs, true, 0.2f, 4);
  ASSERT_GT(outline.size(), 300u);
  const auto pieces = TerrainGeometry::ConvexPieces(outline);
  float total = 0.0f;
  for (const auto& piece : pieces) {
    ASSERT_LE(piece.size(), TerrainGeometry::k_MaxPieceCorners);
    ASSERT_TRUE(isConvexAnticlockwise(piece));
    total += area(piece);
  }
  // The tolerance grows with the area, here about 940 before rounding, because a sum over many
  // pieces gathers more rounding error than the small shapes above.
  EXPECT_NEAR(total, area(outline), area(outline) * 1e-4f);
  // Left as plain triangles there would be nearly as many pieces as outline points.
  EXPECT_LT(pieces.size(), outline.size() / 2) << "triangles are merged into larger pieces";
}
