#pragma once

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

namespace engine {

// A convex shape as a core point set and a radius, in its body's space. Unlike Box2D's proxy it
// owns its vertices, so it can be copied freely.
struct ShapeProxy {
  b2Vec2 vertices[b2_maxPolygonVertices];
  int count = 0;
  float radius = 0.0f;

  // One child of a Box2D shape; polygon skins are dropped so the geometry is exact.
  static ShapeProxy FromShape(const b2Shape& shape, int child);
  // A segment (two points) or a point (a == b) with a radius: circles and capsules.
  static ShapeProxy Capsule(b2Vec2 a, b2Vec2 b, float radius);
};

}  // namespace engine
