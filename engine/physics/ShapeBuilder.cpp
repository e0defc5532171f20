/*
 * Builds Box2D shapes from circles, polygons, boxes and chains given in the collider's space,
 * appending them to one list that the caller reaches through shapes(). Every point goes through
 * map first, and outlines are judged after mapping because scale can flatten or shrink them. Boxes
 * take the polygon path and so meet its checks. A refused outline leaves the list as it was.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Scale comes before the body transform: with scale (2, 1) and an unrotated offset of (1, 0),
// point (3, 4) becomes (7, 4).
b2Vec2 ShapeBuilder::map(Vector2 p) const { return b2Mul(toBody_, b2Vec2(p.x * scale_.x, p.y * scale_.y)); }

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
  auto circle = std::make_unique<b2CircleShape>();
  circle->m_p = map(center);
  // A circle cannot become an ellipse, so the larger axis scale wins, with its sign dropped:
  // radius 0.5 under scale (-2, 1) gives 1.
  circle->m_radius = std::max(radius * std::max(std::fabs(scale_.x), std::fabs(scale_.y)), b2_linearSlop);
  shapes_.push_back(std::move(circle));
}

bool ShapeBuilder::AddPolygon(const std::vector<Vector2>& points) {
  if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
  std::vector<b2Vec2> mapped;
  mapped.reserve(points.size());
  for (Vector2 p : points) mapped.push_back(map(p));
  // Box2D asserts on a degenerate outline; reject it here instead (twice the signed area).
  float area = 0.0f;
  for (std::size_t i = 0; i < mapped.size(); ++i) {
    const b2Vec2& a = mapped[i];
    const b2Vec2& b = mapped[(i + 1) % mapped.size()];
    area += b2Cross(a, b);
  }
  // The absolute value accepts both windings, since a mirroring scale reverses the order of the
  // points.
  if (std::fabs(area) < 4.0f * b2_linearSlop * b2_linearSlop) return false;
  auto polygon = std::make_unique<b2PolygonShape>();
  polygon->Set(mapped.data(), static_cast<int32>(mapped.size()));
  // Set keeps the convex hull of the points, so the count is read back: a square with a fifth
  // point inside keeps 4.
  if (polygon->m_count < 3) return false;
  shapes_.push_back(std::move(polygon));
  return true;
}

void ShapeBuilder::AddBox(Vector2 center, Vector2 halfSize) {
  // Negative half sizes count as positive and zero ones get a minimal thickness, before scaling:
  // (-2, 0) becomes (2, b2_linearSlop).
  const float hx = std::max(std::fabs(halfSize.x), b2_linearSlop);
  const float hy = std::max(std::fabs(halfSize.y), b2_linearSlop);
  std::vector<Vector2> corners{{center.x - hx, center.y - hy},
                               {center.x + hx, center.y - hy},
                               {center.x + hx, center.y + hy},
                               {center.x - hx, center.y + hy}};
  AddPolygon(corners);
}

bool ShapeBuilder::AddChain(const std::vector<Vector2>& points, bool loop) {
  if (points.size() < 2 || (loop && points.size() < 3)) return false;
  std::vector<b2Vec2> mapped;
  for (Vector2 p : points) {
    // Each point is compared with the last one kept, not the last one given, so a long run of tiny
    // steps still advances instead of vanishing.
    b2Vec2 m = map(p);
    // Box2D refuses vertices closer than its linear slop.
    if (!mapped.empty() && b2DistanceSquared(mapped.back(), m) <= b2_linearSlop * b2_linearSlop) continue;
    mapped.push_back(m);
  }
  // Merging may have left too few points, so the minimum is tested again before Box2D sees them.
  if (mapped.size() < 2 || (loop && mapped.size() < 3)) return false;
  if (loop) {
    auto chain = std::make_unique<b2ChainShape>();
    // CreateLoop copies the vertices, so the local vector may go away afterwards.
    chain->CreateLoop(mapped.data(), static_cast<int32>(mapped.size()));
    shapes_.push_back(std::move(chain));
    return true;
  }
  // Box2D's open chains are one-sided for rays; separate two-sided edges are solid from both sides.
  for (std::size_t i = 0; i + 1 < mapped.size(); ++i) {
    // Each neighbouring pair becomes its own shape: four kept points append three entries to the
    // list.
    auto edge = std::make_unique<b2EdgeShape>();
    edge->SetTwoSided(mapped[i], mapped[i + 1]);
    shapes_.push_back(std::move(edge));
  }
  return true;
}

}  // namespace engine
