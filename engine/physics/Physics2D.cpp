/*
 * Answers ray, circle and point queries against the current physics world, and holds the global
 * gravity that the world reads when it steps. A query gathers candidates by bounding box, or
 * through Box2D's ray cast, drops those that Passes rejects, and settles the rest with an exact
 * shape test. Where two colliders fit equally well, the one with the lower id wins, so results do
 * not depend on the order of Box2D's tree. Without a current world the queries come back empty and
 * ignore requests are dropped.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/ShapeProxy.h"

namespace engine {

namespace {

// Stands in for an infinite distance: with direction (1, 0) the y part of the end point would be 0
// times infinity, which is not a number.
constexpr float k_MaxCastDistance = 100000.0f;

// The range check has to come before the shift, because shifting a 32-bit value by a negative
// amount or by 32 and more is undefined. Mask 4 (binary 100) lets through layer 2 alone.
bool Passes(const Collider2D& c, std::uint32_t mask, bool hitTriggers) {
  const int layer = c.layer();
  if (layer < 0 || layer >= PhysicsLayers::LAYER_COUNT || (mask & (1u << layer)) == 0) return false;
  return hitTriggers || !c.isTrigger;
}

// Candidates in a stable order (the order colliders joined), so equal distances break the same way.
bool Earlier(const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); }

// Keeps the nearest accepted fixture of a Box2D ray cast. Box2D reports fixtures in no set order,
// so the return value steers the search: -1 skips a fixture and leaves the ray as long as it was,
// a fraction shortens the ray to that point.
class ClosestRay : public b2RayCastCallback {
 public:
  ClosestRay(std::uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    if (!c || !Passes(*c, mask_, triggers_)) return -1.0f;
    if (!hit.collider || fraction < hit.fraction || (fraction == hit.fraction && Earlier(c, hit.collider))) {
      hit.collider = c;
      hit.fraction = fraction;
      hit.point = {point.x, point.y};
      hit.normal = {normal.x, normal.y};
    }
    return fraction;
  }
  RaycastHit2D hit;

 private:
  std::uint32_t mask_;
  bool triggers_;
};

}  // namespace

// A function-local static, so it is ready on first use even during the start-up of other static
// objects.
Vector2& Physics2D::gravityValue() {
  static Vector2 value{0.0f, -9.81f};
  return value;
}

Vector2 Physics2D::gravity() { return gravityValue(); }
void Physics2D::SetGravity(Vector2 value) { gravityValue() = value; }

// Looks for a shape around the origin first and casts only when there is none. A zero direction
// returns no hit, even from inside a shape.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask,
                                bool hitTriggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  Vector2 dir = direction.normalized();
  if (!world || dir == Vector2{} || distance < 0.0f) return {};
  const float length = std::min(distance, k_MaxCastDistance);
  // A ray that starts inside a shape hits it at once.
  RaycastHit2D inside;
  // This step is needed because Box2D's ray cast does not report a polygon or circle that contains
  // the ray's start.
  world->QueryAabb(origin, origin, [&](Collider2D& c, b2Fixture& f, int) {
    if (!Passes(c, layerMask, hitTriggers) || !f.TestPoint(b2Vec2(origin.x, origin.y))) return;
    if (!inside.collider || Earlier(&c, inside.collider)) inside.collider = &c;
  });
  if (inside.collider) {
    inside.point = origin;
    // No surface was crossed, so the normal simply faces back along the ray.
    inside.normal = -dir;
    inside.centroid = origin;
    return inside;
  }
  // Comes after the inside test, so that distance 0 still works as a point test; Box2D itself
  // asserts that a ray has some length.
  if (length <= 0.0f) return {};
  ClosestRay callback(layerMask, hitTriggers);
  b2Vec2 p1(origin.x, origin.y);
  b2Vec2 p2(origin.x + dir.x * length, origin.y + dir.y * length);
  world->box2d().RayCast(&callback, p1, p2);
  RaycastHit2D hit = callback.hit;
  if (hit.collider) {
    // The callback's fraction is of the clamped length, the caller's is of the distance asked for.
    // With distance 200000 a hit at 0.5 of 100000 lies at 50000, which becomes fraction 0.25. For
    // an infinite distance the clamped fraction stays.
    hit.distance = hit.fraction * length;
    hit.centroid = hit.point;
    if (distance > 0.0f && std::isfinite(distance)) hit.fraction = hit.distance / distance;
  }
  return hit;
}

// Unlike Raycast, this accepts a zero direction: the length becomes 0 and only shapes overlapping
// the circle at the origin can be hit.
RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   std::uint32_t layerMask, bool hitTriggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  Vector2 dir = direction.normalized();
  if (!world || radius < 0.0f || distance < 0.0f) return {};
  const float length = dir == Vector2{} ? 0.0f : std::min(distance, k_MaxCastDistance);
  const Vector2 end = origin + dir * length;
  // The box around the whole sweep: radius 0.5 from (0, 0) over 3 units along x gives (-0.5, -0.5)
  // to (3.5, 0.5).
  const Vector2 lo{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
  const Vector2 hi{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
  ShapeProxy circle = ShapeProxy::Capsule(b2Vec2(origin.x, origin.y), b2Vec2(origin.x, origin.y), radius);
  b2Transform identity;
  identity.SetIdentity();
  const b2Vec2 translation(dir.x * length, dir.y * length);
  RaycastHit2D best;
  bool bestInside = false;
  world->QueryAabb(lo, hi, [&](Collider2D& c, b2Fixture& f, int child) {
    if (!Passes(c, layerMask, hitTriggers)) return;
    ShapeProxy target = ShapeProxy::FromShape(*f.GetShape(), child);
    const b2Transform& xf = f.GetBody()->GetTransform();
    // Apart at the start by their boxes, the circle cannot start inside.
    const bool mayStartInside = ShapeGeometry::GapAtLeast(target, xf, circle, identity) < 0.0f;
    ShapeGeometry::Separation start;
    if (mayStartInside) start = ShapeGeometry::Distance(target, xf, circle, identity);
    if (mayStartInside && start.gap < 0.0f) {
      // A start inside beats any swept hit found so far; among several such starts the lower id
      // wins.
      if (!bestInside || best.distance > 0.0f || Earlier(&c, best.collider)) {
        best.collider = &c;
        best.distance = 0.0f;
        best.fraction = 0.0f;
        best.point = start.coresOverlap ? origin : start.pointA;
        best.normal = -dir;
        best.centroid = origin;
        bestInside = true;
      }
      return;
    }
    // Nothing swept can beat a hit at distance 0, so the costly cast is skipped from then on.
    if (bestInside || length <= 0.0f) return;
    ShapeGeometry::Sweep sweep;
    if (!ShapeGeometry::Cast(target, xf, circle, identity, translation, sweep)) return;
    const float d = sweep.fraction * length;
    if (!best.collider || d < best.distance || (d == best.distance && Earlier(&c, best.collider))) {
      best.collider = &c;
      best.distance = d;
      best.point = sweep.point;
      best.normal = sweep.normal;
      best.centroid = origin + dir * d;
    }
  });
  if (best.collider && distance > 0.0f && std::isfinite(distance)) best.fraction = best.distance / distance;
  return best;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, std::uint32_t layerMask,
                                                     bool hitTriggers) {
  std::vector<Collider2D*> out;
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world || radius < 0.0f) return out;
  ShapeProxy circle = ShapeProxy::Capsule(b2Vec2(point.x, point.y), b2Vec2(point.x, point.y), radius);
  b2Transform identity;
  identity.SetIdentity();
  world->QueryAabb(point - Vector2{radius, radius}, point + Vector2{radius, radius},
                   [&](Collider2D& c, b2Fixture& f, int child) {
                     if (!Passes(c, layerMask, hitTriggers)) return;
                     // A collider comes up once per fixture and child near the circle, but may be
                     // listed only once.
                     if (std::find(out.begin(), out.end(), &c) != out.end()) return;
                     ShapeProxy target = ShapeProxy::FromShape(*f.GetShape(), child);
                     const b2Transform& xf = f.GetBody()->GetTransform();
                     // Shapes that just touch, with a gap of exactly 0, do not count as
                     // overlapping.
                     if (ShapeGeometry::GapAtLeast(target, xf, circle, identity) >= 0.0f) return;
                     if (ShapeGeometry::Distance(target, xf, circle, identity).gap < 0.0f) {
                       out.push_back(&c);
                     }
                   });
  // OverlapCircle takes the front of this list, so the sort is what makes its answer the lowest
  // id.
  std::sort(out.begin(), out.end(), Earlier);
  return out;
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, std::uint32_t layerMask, bool hitTriggers) {
  auto all = OverlapCircleAll(point, radius, layerMask, hitTriggers);
  return all.empty() ? nullptr : all.front();
}

// Box2D's edge and chain shapes contain no points, so an EdgeCollider2D is not found here.
Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask, bool hitTriggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) return nullptr;
  Collider2D* found = nullptr;
  world->QueryAabb(point, point, [&](Collider2D& c, b2Fixture& f, int) {
    if (!Passes(c, layerMask, hitTriggers) || !f.TestPoint(b2Vec2(point.x, point.y))) return;
    if (!found || Earlier(&c, found)) found = &c;
  });
  return found;
}

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetIgnoreCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->IgnoresCollision(a, b);
}

}  // namespace engine
