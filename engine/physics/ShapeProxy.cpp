/*
 * Reduces Box2D shapes, or a segment with a radius, to the core points and radius that the
 * distance and sweep tests work on.
 */
#include "engine/physics/ShapeProxy.h"

namespace engine {

ShapeProxy ShapeProxy::FromShape(const b2Shape& shape, int child) {
  ShapeProxy proxy;
  switch (shape.GetType()) {
    case b2Shape::e_circle: {
      const auto& circle = static_cast<const b2CircleShape&>(shape);
      proxy.vertices[0] = circle.m_p;
      proxy.count = 1;
      proxy.radius = circle.m_radius;
      break;
    }
    case b2Shape::e_polygon: {
      const auto& polygon = static_cast<const b2PolygonShape&>(shape);
      proxy.count = polygon.m_count;
      for (int i = 0; i < polygon.m_count; ++i) proxy.vertices[i] = polygon.m_vertices[i];
      break;
    }
    case b2Shape::e_edge: {
      const auto& edge = static_cast<const b2EdgeShape&>(shape);
      proxy.vertices[0] = edge.m_vertex1;
      proxy.vertices[1] = edge.m_vertex2;
      proxy.count = 2;
      break;
    }
    case b2Shape::e_chain: {
      const auto& chain = static_cast<const b2ChainShape&>(shape);
      proxy.vertices[0] = chain.m_vertices[child];
      // Child i joins vertices i and i + 1; past the last vertex it wraps to 0, which keeps the
      // read inside the array.
      proxy.vertices[1] = chain.m_vertices[child + 1 < chain.m_count ? child + 1 : 0];
      proxy.count = 2;
      break;
    }
    // An unknown type leaves count at 0, which GapAtLeast answers with minus infinity.
    default:
      break;
  }
  return proxy;
}

ShapeProxy ShapeProxy::Capsule(b2Vec2 a, b2Vec2 b, float radius) {
  ShapeProxy proxy;
  proxy.vertices[0] = a;
  proxy.vertices[1] = b;
  // Ends within about 1e-6 of each other collapse to one point, so no zero-length segment is
  // produced.
  proxy.count = b2DistanceSquared(a, b) > 1e-12f ? 2 : 1;
  proxy.radius = radius;
  return proxy;
}

}  // namespace engine
