/*
 * Common base of the colliders: it joins the current physics world when enabled and leaves it when
 * disabled or destroyed. While world_ is set, changes go through that world. The geometric queries
 * read the Box2D fixtures, so they answer for the built shapes, not for the fields. The hash
 * helpers condense the shape-defining values into a digest that the derived classes extend.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstring>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/ShapeProxy.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Collider2D);

std::uint32_t Collider2D::allocateId() {
  // One counter serves all colliders; the first id is 1.
  static std::uint32_t last = 0;
  return ++last;
}

Collider2D::~Collider2D() {
  // The derived part is already destroyed here, so a virtual call on this collider during removal
  // would reach only the base version.
  if (world_) world_->RemoveCollider(*this);
}

void Collider2D::Fields(FieldIO& io) {
  io.Field("isTrigger", isTrigger);
  io.Field("offset", offset);
  io.Field("usedByEffector", usedByEffector);
}

void Collider2D::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

// In a world the stored body is the answer. Outside one, the nearest active and enabled body is
// sought from this object up through its parents; a disabled body is passed over and the search
// goes on.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (world_) return body_;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    Rigidbody2D* body = t->gameObject().GetComponent<Rigidbody2D>();
    if (body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

GameObject& Collider2D::bodyObject() const {
  Rigidbody2D* body = attachedRigidbody();
  return body ? body->gameObject() : gameObject();
}

int Collider2D::layer() const { return gameObject().layer(); }

void Collider2D::Refresh() {
  if (world_) world_->RebuildCollider(*this);
}

void Collider2D::SetCharacter(bool value) {
  // An unchanged value returns early, which spares a rebuild of the collider.
  if (character_ == value) return;
  character_ = value;
  Refresh();
}

// Takes every shape vertex to world space, widens it by the shape radius and merges the results. A
// circle of radius 0.5 at (2, 1) spans (1.5, 0.5) to (2.5, 1.5), giving centre (2, 1) and extents
// 0.5.
Bounds Collider2D::bounds() const {
  bool any = false;
  b2Vec2 lo(0.0f, 0.0f);
  b2Vec2 hi(0.0f, 0.0f);
  for (b2Fixture* f : fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      ShapeProxy proxy = ShapeProxy::FromShape(*f->GetShape(), child);
      for (int i = 0; i < proxy.count; ++i) {
        b2Vec2 v = b2Mul(xf, proxy.vertices[i]);
        b2Vec2 vlo(v.x - proxy.radius, v.y - proxy.radius);
        b2Vec2 vhi(v.x + proxy.radius, v.y + proxy.radius);
        // The first vertex replaces the starting zeros; merging with them would stretch the box to
        // the world origin.
        if (!any) {
          lo = vlo;
          hi = vhi;
          any = true;
        } else {
          lo = b2Min(lo, vlo);
          hi = b2Max(hi, vhi);
        }
      }
    }
  }
  // Without fixtures the result is an empty box at the object's position, with the offset left
  // out.
  if (!any) {
    Vector3 p = transform().position();
    return {{p.x, p.y}, {}};
  }
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f}};
}

Vector2 Collider2D::ClosestPoint(Vector2 point) const {
  bool any = false;
  float best = 0.0f;
  Vector2 result = point;
  b2Transform identity;
  identity.SetIdentity();
  // The point becomes a capsule of no length and no radius, so the shape distance routine can
  // measure against it.
  ShapeProxy probe = ShapeProxy::Capsule(b2Vec2(point.x, point.y), b2Vec2(point.x, point.y), 0.0f);
  for (b2Fixture* f : fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      ShapeProxy proxy = ShapeProxy::FromShape(*f->GetShape(), child);
      ShapeGeometry::Separation s = ShapeGeometry::Distance(proxy, xf, probe, identity);
      // A point touching or inside any shape is its own closest point, so the remaining shapes
      // need no test.
      if (s.gap <= 0.0f) return point;
      if (!any || s.gap < best) {
        any = true;
        best = s.gap;
        result = s.pointA;
      }
    }
  }
  // Still the point itself when the collider has no fixtures.
  return result;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  return std::any_of(fixtures_.begin(), fixtures_.end(),
                     [&](b2Fixture* f) { return f->TestPoint(b2Vec2(point.x, point.y)); });
}

std::uint64_t Collider2D::HashFloats(std::uint64_t seed, const float* values, std::size_t count) {
  // Two values a step (every collider is hashed every physics step). Each step is a bijection of
  // the running value, so one changed value always changes the digest; the fold of the high half
  // keeps changes in two steps (a sign flipped in each) from cancelling out.
  constexpr std::uint64_t k_Odd = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = seed;
  std::size_t i = 0;
  // Five values take two paired steps and then the single step below.
  for (; i + 1 < count; i += 2) {
    std::uint64_t word = 0;
    // Copies the raw bits of two floats, so 0.0 and -0.0 give different digests.
    std::memcpy(&word, &values[i], sizeof word);
    h = (h ^ word) * k_Odd;
    h ^= h >> 32;
  }
  if (i < count) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &values[i], sizeof bits);
    h = (h ^ bits) * k_Odd;
    h ^= h >> 32;
  }
  return h;
}

// Scale is included because it affects the built size; position and rotation are not fed in, so
// they do not alter the digest by themselves.
std::uint64_t Collider2D::BaseHash() const {
  Vector3 scale = transform().lossyScale();
  const float values[] = {isTrigger ? 1.0f : 0.0f, offset.x, offset.y, scale.x, scale.y};
  return HashFloats(14695981039346656037ull, values, 5);
}

}  // namespace engine

namespace engine {

// Returns a shifted copy; the given points keep their values.
std::vector<Vector2> Collider2D::OffsetPoints(const std::vector<Vector2>& points) const {
  std::vector<Vector2> moved;
  moved.reserve(points.size());
  for (Vector2 p : points) moved.push_back(p + offset);
  return moved;
}

std::uint64_t Collider2D::PointsHash(const std::vector<Vector2>& points) const {
  std::uint64_t h = BaseHash();
  for (Vector2 p : points) {
    const float values[] = {p.x, p.y};
    // Each digest seeds the next, so the order of the points matters. An empty list yields the
    // plain BaseHash.
    h = HashFloats(h, values, 2);
  }
  return h;
}

}  // namespace engine
