#include "engine/character/CharacterActor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <box2d/box2d.h>

#include "engine/character/CharacterBehaviour.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/character/KinematicPlatform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/ShapeProxy.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterActor);

namespace {

constexpr float k_RadToDeg = 57.29577951308232f;
constexpr float k_DegToRad = 0.017453292519943295f;
constexpr int k_SlidePasses = 4;
constexpr int k_DepenetrationPasses = 4;
// Below this cosine between the move and a surface the move only grazes it: a tile seam, not a wall.
constexpr float k_Grazing = 0.02f;
constexpr float k_WallAngle = 80.0f;    // blocking contacts this steep or steeper, up to a ceiling, are walls
constexpr float k_EdgeProbe = 0.05f;    // how far beside the ground contact the edge probes look
constexpr float k_OneWayFacing = 0.7f;  // a one-way shape blocks only contacts this close to its up

b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
float AngleBetween(Vector2 a, Vector2 b) {
  Vector2 na = a.normalized();
  Vector2 nb = b.normalized();
  float c = std::clamp(Vector2::Dot(na, nb), -1.0f, 1.0f);
  return std::acos(c) * k_RadToDeg;
}
b2Transform At(Vector2 p) {
  b2Transform xf;
  xf.Set(B(p), 0.0f);
  return xf;
}

}  // namespace

void CharacterActor::Fields(FieldIO& io) {
  io.Field("maxStableSlopeAngle", maxStableSlopeAngle);
  io.Field("maxGroundAngle", maxGroundAngle);
  io.Field("groundSnapDistance", groundSnapDistance);
  io.Field("skinWidth", skinWidth);
}

void CharacterActor::OnEnable() {
  CharacterSimulation::Register(*this);
  if (CapsuleCollider2D* c = capsule()) c->SetCharacter(true);
}

void CharacterActor::OnDisable() { CharacterSimulation::Unregister(*this); }

CapsuleCollider2D* CharacterActor::capsule() const { return GetComponent<CapsuleCollider2D>(); }

Vector2 CharacterActor::up() const { return transform().up(); }
Vector2 CharacterActor::right() const { return transform().right(); }

Vector2 CharacterActor::position() const {
  Vector3 p = transform().position();
  return {p.x, p.y};
}

Vector2 CharacterActor::center() const {
  CapsuleCollider2D* c = capsule();
  if (!c) return position();
  Vector3 p = transform().TransformPoint({c->offset.x, c->offset.y, 0.0f});
  return {p.x, p.y};
}

void CharacterActor::writePosition(Vector2 pos) {
  Transform& t = transform();
  t.SetPosition({pos.x, pos.y, t.position().z});
  if (CapsuleCollider2D* c = capsule()) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncPose(*c);
  }
}

void CharacterActor::Teleport(Vector2 pos) {
  writePosition(pos);
  passing_.clear();
}

void CharacterActor::ForceGrounded() {
  grounded_ = true;
  stable_ = true;
}

void CharacterActor::ForceNotGrounded() {
  grounded_ = false;
  stable_ = false;
  snapDisabled_ = true;
}

void CharacterActor::SetColliderEnabled(bool value) {
  colliderEnabled_ = value;
  if (CapsuleCollider2D* c = capsule()) c->SetEnabled(value);
}

std::vector<Collider2D*> CharacterActor::touchedTriggers() const {
  CapsuleCollider2D* c = capsule();
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!c || !world) return {};
  return world->TouchingTriggers(*c);
}

void CharacterActor::ClearTouchedTriggers() {
  CapsuleCollider2D* c = capsule();
  PhysicsWorld* world = PhysicsWorld::Current();
  if (c && world) world->ForgetTriggerContacts(*c);
}

std::string CharacterActor::ContactsText() const {
  if (contacts_.empty()) return "none";
  std::string text;
  for (const CharacterContact& c : contacts_) {
    char line[160];
    GameObject* g = c.gameObject.get();
    std::snprintf(line, sizeof line, "%s (layer %d) normal (%.2f, %.2f)%s", g ? g->name.c_str() : "(gone)", c.layer,
                  static_cast<double>(c.normal.x), static_cast<double>(c.normal.y), c.fromPlatform ? " push" : "");
    if (!text.empty()) text += "\n";
    text += line;
  }
  return text;
}

void CharacterActor::bindBehaviour() {
  if (bound_ && behaviour_) return;
  CharacterBehaviour* found = GetComponent<CharacterBehaviour>();
  if (!found) return;
  behaviour_ = Ref<CharacterBehaviour>(found);
  bound_ = true;
  found->Initialize(*this);
}

bool CharacterActor::isPassing(const Collider2D* c) const {
  return std::any_of(passing_.begin(), passing_.end(), [&](const Ref<Collider2D>& r) { return r.get() == c; });
}

void CharacterActor::addContact(const Candidate& c, Vector2 normal, Vector2 point, bool fromPlatform) {
  CharacterContact contact;
  contact.normal = normal;
  contact.point = point;
  contact.collider = Ref<Collider2D>(c.collider);
  contact.gameObject = Ref<GameObject>(&c.collider->bodyObject());
  contact.layer = c.collider->layer();
  contact.fromPlatform = fromPlatform;
  contacts_.push_back(contact);
}

void CharacterActor::gather(PhysicsWorld& world, Vector2 from, Vector2 to, float margin) {
  candidates_.clear();
  CapsuleCollider2D* self = capsule();
  const float extent = std::max(segA_.magnitude(), segB_.magnitude()) + radius_ + margin;
  const Vector2 lo{std::min(from.x, to.x) - extent, std::min(from.y, to.y) - extent};
  const Vector2 hi{std::max(from.x, to.x) + extent, std::max(from.y, to.y) + extent};
  world.QueryAabb(lo, hi, [&](Collider2D& c, b2Fixture& fixture, int child) {
    if (&c == self || c.isTrigger || c.isCharacter() || !world.ShouldCollide(*self, c)) return;
    Candidate candidate{&c, &fixture, child, false, Vector2::up()};
    if (c.usedByEffector) {
      auto* effector = c.GetComponent<PlatformEffector2D>();
      if (!effector) effector = c.bodyObject().GetComponent<PlatformEffector2D>();
      if (effector && effector->useOneWay && effector->isActiveAndEnabled()) {
        candidate.oneWay = true;
        candidate.oneWayUp = effector->transform().up();
      }
    }
    candidates_.push_back(candidate);
  });
  // The tree's order depends on history; the collider order does not.
  std::stable_sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
    return a.collider->id() != b.collider->id() ? a.collider->id() < b.collider->id() : a.child < b.child;
  });
}

bool CharacterActor::sweep(Vector2 from, Vector2 displacement, bool /*forGround*/, Hit& hit) const {
  const float length = displacement.magnitude();
  if (length < 1e-9f) return false;
  const Vector2 dir = displacement / length;
  ShapeProxy actor = ShapeProxy::Capsule(B(segA_), B(segB_), radius_ + skinWidth);
  const b2Transform xf = At(from);
  bool found = false;
  for (const Candidate& c : candidates_) {
    if (c.oneWay && isPassing(c.collider)) continue;
    ShapeProxy target = ShapeProxy::FromShape(*c.fixture->GetShape(), c.child);
    ShapeGeometry::Sweep s;
    if (!ShapeGeometry::Cast(target, c.fixture->GetBody()->GetTransform(), actor, xf, B(displacement), s)) continue;
    Vector2 n = s.normal;
    if (n == Vector2{}) {
      if (c.oneWay) continue;
      n = -dir;
    }
    if (c.oneWay && (Vector2::Dot(n, c.oneWayUp) < k_OneWayFacing || Vector2::Dot(displacement, c.oneWayUp) >= 0.0f)) {
      continue;
    }
    if (-Vector2::Dot(dir, n) < k_Grazing) continue;
    if (!found || s.fraction < hit.fraction) {
      found = true;
      hit.fraction = s.fraction;
      hit.normal = n;
      hit.point = s.point;
      hit.candidate = &c;
    }
  }
  return found;
}

bool CharacterActor::ray(Vector2 origin, Vector2 direction, float length, Hit& hit) const {
  ShapeProxy point = ShapeProxy::Capsule(B(origin), B(origin), 0.0f);
  b2Transform identity;
  identity.SetIdentity();
  bool found = false;
  for (const Candidate& c : candidates_) {
    if (c.oneWay && isPassing(c.collider)) continue;
    ShapeProxy target = ShapeProxy::FromShape(*c.fixture->GetShape(), c.child);
    ShapeGeometry::Sweep s;
    if (!ShapeGeometry::Cast(target, c.fixture->GetBody()->GetTransform(), point, identity, B(direction * length), s)) {
      continue;
    }
    if (s.normal == Vector2{}) continue;
    if (c.oneWay && Vector2::Dot(s.normal, c.oneWayUp) < k_OneWayFacing) continue;
    if (!found || s.fraction < hit.fraction) {
      found = true;
      hit.fraction = s.fraction;
      hit.normal = s.normal;
      hit.point = s.point;
      hit.candidate = &c;
    }
  }
  return found;
}

void CharacterActor::depenetrate(Vector2& pos) {
  for (int pass = 0; pass < k_DepenetrationPasses; ++pass) {
    ShapeProxy actor = ShapeProxy::Capsule(B(segA_), B(segB_), radius_);
    const b2Transform xf = At(pos);
    const Candidate* worst = nullptr;
    // Closer than half the skin counts as pressed in: a platform moved flush against the actor.
    float worstGap = 0.5f * skinWidth;
    Vector2 worstNormal{};
    Vector2 worstPoint{};
    for (const Candidate& c : candidates_) {
      if (c.oneWay && isPassing(c.collider)) continue;
      ShapeProxy target = ShapeProxy::FromShape(*c.fixture->GetShape(), c.child);
      ShapeGeometry::Separation s = ShapeGeometry::Distance(target, c.fixture->GetBody()->GetTransform(), actor, xf);
      if (s.gap >= worstGap) continue;
      Vector2 n = s.normal;
      if (s.coresOverlap) {
        n = (pos - c.collider->bounds().center).normalized();
        if (n == Vector2{}) n = up();
      }
      if (c.oneWay && Vector2::Dot(n, c.oneWayUp) < 0.5f) continue;
      worst = &c;
      worstGap = s.gap;
      worstNormal = n;
      worstPoint = s.pointA;
    }
    if (!worst) return;
    pos += worstNormal * (skinWidth - worstGap);
    Rigidbody2D* body = worst->collider->attachedRigidbody();
    addContact(*worst, worstNormal, worstPoint, body && body->isKinematic());
  }
}

void CharacterActor::collideAndSlide(Vector2& pos, Vector2 displacement) {
  Vector2 remaining = displacement;
  std::vector<Vector2> planes;
  const Vector2 u = up();
  for (int pass = 0; pass < k_SlidePasses; ++pass) {
    if (remaining.sqrMagnitude() < 1e-14f) return;
    Hit hit;
    if (!sweep(pos, remaining, false, hit)) {
      pos += remaining;
      return;
    }
    pos += remaining * hit.fraction;
    addContact(*hit.candidate, hit.normal, hit.point, false);
    const float angle = AngleBetween(hit.normal, u);
    if (angle >= k_WallAngle && Vector2::Dot(hit.normal, u) > -0.5f) hitWall_ = true;
    Vector2 rest = remaining * (1.0f - hit.fraction);
    rest -= hit.normal * Vector2::Dot(rest, hit.normal);
    // In 2D a second plane that the slide would push into is a crease: nowhere left to go.
    for (Vector2 p : planes) {
      if (Vector2::Dot(rest, p) < -1e-6f) rest = Vector2{};
    }
    planes.push_back(hit.normal);
    remaining = rest;
  }
}

void CharacterActor::detectEdge(Vector2 p, Vector2& standing) {
  const Vector2 u = up();
  const Vector2 t = right();
  Hit left;
  Hit right;
  const bool l = ray(p - t * k_EdgeProbe + u * k_EdgeProbe, -u, 2.0f * k_EdgeProbe, left);
  const bool r = ray(p + t * k_EdgeProbe + u * k_EdgeProbe, -u, 2.0f * k_EdgeProbe, right);
  if (l && r) {
    const float between = AngleBetween(left.normal, right.normal);
    if (between > 1.0f) {
      onEdge_ = true;
      edgeAngle_ = between;
    }
    return;
  }
  if (!l && !r) return;
  const float side = l ? 1.0f : -1.0f;  // the side where the ground ends
  standing = l ? left.normal : right.normal;
  Hit face;
  Vector2 faceNormal = t * side;
  if (ray(p + t * (side * k_EdgeProbe) - u * k_EdgeProbe, t * -side, 2.0f * k_EdgeProbe, face)) faceNormal = face.normal;
  onEdge_ = true;
  edgeAngle_ = AngleBetween(standing, faceNormal);
}

void CharacterActor::probeGround(Vector2& pos, Vector2 displacement, bool snapAllowed) {
  const Vector2 u = up();
  const bool groundedBefore = grounded_;
  const bool movingUp = Vector2::Dot(displacement, u) > 1e-6f;
  grounded_ = false;
  stable_ = false;
  groundCollider_.reset();
  groundObject_.reset();
  groundNormal_ = u;
  slopeAngle_ = 0.0f;
  const float touch = 2.0f * skinWidth;
  const float distance = groundedBefore && !movingUp && snapAllowed ? std::max(groundSnapDistance, touch) : touch;
  Hit hit;
  if (!sweep(pos, -u * distance, true, hit)) return;
  if (AngleBetween(hit.normal, u) > maxGroundAngle) return;
  pos -= u * (distance * hit.fraction);
  grounded_ = true;
  Vector2 standing = hit.normal;
  detectEdge(hit.point, standing);
  groundNormal_ = standing;
  slopeAngle_ = AngleBetween(standing, u);
  stable_ = slopeAngle_ <= maxStableSlopeAngle + 1e-3f;
  groundCollider_ = Ref<Collider2D>(hit.candidate->collider);
  groundObject_ = Ref<GameObject>(&hit.candidate->collider->bodyObject());
  const bool known = std::any_of(contacts_.begin(), contacts_.end(), [&](const CharacterContact& c) {
    return c.collider.get() == hit.candidate->collider && Vector2::Dot(c.normal, hit.normal) > 0.99f;
  });
  if (!known) addContact(*hit.candidate, hit.normal, hit.point, false);
}

void CharacterActor::updatePassing(Vector2 pos) {
  passing_.clear();
  ShapeProxy actor = ShapeProxy::Capsule(B(segA_), B(segB_), radius_);
  const b2Transform xf = At(pos);
  for (const Candidate& c : candidates_) {
    if (!c.oneWay || isPassing(c.collider)) continue;
    ShapeProxy target = ShapeProxy::FromShape(*c.fixture->GetShape(), c.child);
    if (ShapeGeometry::Distance(target, c.fixture->GetBody()->GetTransform(), actor, xf).gap < -ShapeGeometry::k_Tolerance) {
      passing_.emplace_back(c.collider);
    }
  }
}

void CharacterActor::simulate(float dt, const std::vector<KinematicPlatform*>& moved) {
  wasGrounded_ = lastGrounded_;
  wasStable_ = lastStable_;
  contacts_.clear();
  hitWall_ = false;
  onEdge_ = false;
  edgeAngle_ = 0.0f;
  const bool snapAllowed = !snapDisabled_;
  snapDisabled_ = false;
  Vector2 pos = position();
  const Vector2 displacement = Vector2{velocity_.x, velocity_.y} * dt;
  CapsuleCollider2D* cap = capsule();
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world || !cap || !colliderEnabled_ || !cap->inWorld()) {
    writePosition(pos + displacement);
    grounded_ = stable_ = false;
    groundCollider_.reset();
    groundObject_.reset();
    lastGrounded_ = lastStable_ = false;
    return;
  }
  // The capsule's core in world units, relative to the actor's position.
  Vector2 a;
  Vector2 b;
  cap->Segment(a, b, radius_);
  const Vector3 scale = transform().lossyScale();
  const float angle = transform().rotation() * k_DegToRad;
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  auto place = [&](Vector2 v) {
    Vector2 s{v.x * scale.x, v.y * scale.y};
    return Vector2{s.x * cs - s.y * sn, s.x * sn + s.y * cs};
  };
  segA_ = place(a);
  segB_ = place(b);
  radius_ *= std::max(std::fabs(scale.x), std::fabs(scale.y));

  // Carried by the platform it stands on: the platform's translation and its turn about its pivot.
  if (grounded_ && groundCollider_) {
    Rigidbody2D* groundBody = groundCollider_->attachedRigidbody();
    for (KinematicPlatform* p : moved) {
      if (&p->gameObject() != groundObject_.get() && (!groundBody || p->body() != groundBody)) continue;
      const float turn = (p->toRotation_ - p->fromRotation_) * k_DegToRad;
      const Vector2 rel = pos - p->fromPosition_;
      const float c = std::cos(turn);
      const float s = std::sin(turn);
      pos = p->toPosition_ + Vector2{rel.x * c - rel.y * s, rel.x * s + rel.y * c};
      break;
    }
  }

  gather(*world, pos, pos + displacement, displacement.magnitude() + groundSnapDistance + 4.0f * skinWidth + 0.1f);
  depenetrate(pos);
  collideAndSlide(pos, displacement);
  probeGround(pos, displacement, snapAllowed);
  updatePassing(pos);
  writePosition(pos);
  lastGrounded_ = grounded_;
  lastStable_ = stable_;
}

}  // namespace engine
