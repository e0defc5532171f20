#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
Vector2 V(b2Vec2 v) { return {v.x, v.y}; }

// The box around a shape's core points, grown by its radius.
void Box(const ShapeProxy& p, const b2Transform& xf, b2Vec2& lo, b2Vec2& hi) {
  lo = hi = b2Mul(xf, p.vertices[0]);
  for (int i = 1; i < p.count; ++i) {
    const b2Vec2 v = b2Mul(xf, p.vertices[i]);
    lo = b2Min(lo, v);
    hi = b2Max(hi, v);
  }
  const b2Vec2 r(p.radius, p.radius);
  lo -= r;
  hi += r;
}
}  // namespace

float ShapeGeometry::GapAtLeast(const ShapeProxy& a, const b2Transform& xfA, const ShapeProxy& b,
                                const b2Transform& xfB, b2Vec2 translation) {
  if (a.count <= 0 || b.count <= 0) return -std::numeric_limits<float>::infinity();
  b2Vec2 loA;
  b2Vec2 hiA;
  b2Vec2 loB;
  b2Vec2 hiB;
  Box(a, xfA, loA, hiA);
  Box(b, xfB, loB, hiB);
  // B's box over the whole sweep: its start and end boxes together.
  loB = b2Min(loB, loB + translation);
  hiB = b2Max(hiB, hiB + translation);
  // Points apart by d along an axis are at least d apart.
  const float apart = std::max(std::max(loB.x - hiA.x, loA.x - hiB.x), std::max(loB.y - hiA.y, loA.y - hiB.y));
  return apart - k_BoundsMargin;
}

ShapeGeometry::Separation ShapeGeometry::Distance(const ShapeProxy& a, const b2Transform& xfA, const ShapeProxy& b,
                                                  const b2Transform& xfB) {
  b2DistanceInput input;
  input.proxyA.Set(a.vertices, a.count, 0.0f);
  input.proxyB.Set(b.vertices, b.count, 0.0f);
  input.transformA = xfA;
  input.transformB = xfB;
  input.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  Separation s;
  if (output.distance <= 1e-6f) {
    s.coresOverlap = true;
    s.gap = -(a.radius + b.radius) - k_Tolerance;  // deeper than any touch
    s.pointA = V(output.pointA);
    s.pointB = V(output.pointB);
    return s;
  }
  b2Vec2 n = (1.0f / output.distance) * (output.pointB - output.pointA);
  s.normal = V(n);
  s.gap = output.distance - a.radius - b.radius;
  s.pointA = V(output.pointA + a.radius * n);
  s.pointB = V(output.pointB - b.radius * n);
  return s;
}

bool ShapeGeometry::Cast(const ShapeProxy& a, const b2Transform& xfA, const ShapeProxy& b, const b2Transform& xfB,
                         b2Vec2 translation, Sweep& out) {
  // Kept apart along the whole sweep by more than the tolerance, every advance below moves on by at
  // least that gap over the translation's length: past the end within the iterations, a miss.
  const float apart = GapAtLeast(a, xfA, b, xfB, translation);
  if (apart > k_Tolerance && apart * static_cast<float>(k_CastIterations) > translation.Length() * 1.001f) return false;
  float t = 0.0f;
  b2Transform moved = xfB;
  Vector2 lastNormal{};
  for (int iteration = 0; iteration < k_CastIterations; ++iteration) {
    moved.p = xfB.p + t * translation;
    Separation s = Distance(a, xfA, b, moved);
    if (s.coresOverlap || (iteration == 0 && s.gap < -k_Tolerance)) {
      // Started inside: it blocks only a motion that goes deeper.
      if (iteration == 0) {
        const float approach = s.coresOverlap ? 1.0f : -(s.normal.x * translation.x + s.normal.y * translation.y);
        if (approach <= 0.0f && translation.LengthSquared() > 0.0f) return false;
        out.startedInside = true;
      }
      out.fraction = t;
      out.point = s.pointA;
      // Advancing a bare point lands exactly on the surface, where the cores touch: keep the last normal.
      out.normal = s.coresOverlap && iteration > 0 ? lastNormal : s.normal;
      return true;
    }
    lastNormal = s.normal;
    const float approach = -(s.normal.x * translation.x + s.normal.y * translation.y);
    if (s.gap <= k_Tolerance) {
      if (approach <= 0.0f) return false;
      out.fraction = t;
      out.point = s.pointA;
      out.normal = s.normal;
      return true;
    }
    if (approach <= 0.0f) return false;  // distance along a straight sweep is convex: it only grows now
    t += s.gap / approach;
    if (t > 1.0f) return false;
  }
  moved.p = xfB.p + t * translation;
  Separation s = Distance(a, xfA, b, moved);
  out.fraction = t;
  out.point = s.pointA;
  out.normal = s.normal;
  return true;
}

}  // namespace engine
