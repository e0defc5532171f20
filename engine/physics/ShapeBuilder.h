#pragma once

#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/math/Vector2.h"

namespace engine {

// Collects a collider's convex parts, mapping points from the collider object's own space
// (scaled by the object's scale) into the space of the body that carries them.
class ShapeBuilder {
 public:
  ShapeBuilder(Vector2 scale, b2Transform toBody) : scale_(scale), toBody_(toBody) {}

  void AddCircle(Vector2 center, float radius);
  // A convex polygon; more than Box2D's 8 vertices or a degenerate outline is refused (returns false).
  bool AddPolygon(const std::vector<Vector2>& points);
  void AddBox(Vector2 center, Vector2 halfSize);
  // Connected segments, closed into a loop when asked.
  bool AddChain(const std::vector<Vector2>& points, bool loop);

  std::vector<std::unique_ptr<b2Shape>>& shapes() { return shapes_; }

 private:
  b2Vec2 map(Vector2 p) const;
  Vector2 scale_;
  b2Transform toBody_;
  std::vector<std::unique_ptr<b2Shape>> shapes_;
};

}  // namespace engine
