#pragma once

#include <box2d/box2d.h>

#include "engine/math/Vector2.h"
#include "engine/physics/ShapeProxy.h"

namespace engine {

// Exact distance and sweep tests between two convex shapes, on Box2D's GJK. Box2D's own shape cast
// refuses shapes that start overlapping; ours reports them.
class ShapeGeometry {
 public:
  struct Separation {
    float gap = 0.0f;     // surface distance; negative when overlapping within the radii
    Vector2 pointA{};     // on A's surface
    Vector2 pointB{};     // on B's surface
    Vector2 normal{};     // from A toward B; zero when the cores overlap
    bool coresOverlap = false;
  };
  struct Sweep {
    float fraction = 0.0f;  // of the translation
    Vector2 point{};        // on A's surface
    Vector2 normal{};       // from A toward the moving B
    bool startedInside = false;
  };

  static Separation Distance(const ShapeProxy& a, const b2Transform& xfA, const ShapeProxy& b, const b2Transform& xfB);
  // B moves by translation; true on a hit within it. A start inside counts as a hit at 0 only when
  // B moves toward A (or does not move), so a shape can leave what it overlaps.
  static bool Cast(const ShapeProxy& a, const b2Transform& xfA, const ShapeProxy& b, const b2Transform& xfB,
                   b2Vec2 translation, Sweep& out);
  // A cheap lower bound of the gap Distance reports between A and B (B anywhere along translation),
  // from the shapes' boxes less a margin for rounding: shapes it puts far apart need no exact test.
  static float GapAtLeast(const ShapeProxy& a, const b2Transform& xfA, const ShapeProxy& b, const b2Transform& xfB,
                          b2Vec2 translation = b2Vec2(0.0f, 0.0f));
  static constexpr float k_Tolerance = 1e-4f;
  // Far above the rounding of a distance in level coordinates.
  static constexpr float k_BoundsMargin = 0.005f;
  static constexpr int k_CastIterations = 32;
};

}  // namespace engine
