/*
 * Runs Box2D for the bodies and a contact pass of its own for triggers, characters and kinematic
 * bodies, and merges both into enter, stay and exit callbacks. Step pushes changed transforms and
 * shapes into Box2D, lets it solve, writes poses back, then compares the touching pairs with those
 * of the last pass. Colliders and bodies hold raw pointers into this world, and fixtures point
 * back at their colliders, so both must join and leave through the add and remove methods. Poses
 * are compared with the last synced ones to tell outside moves from simulated ones.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/ShapeProxy.h"
#include "engine/physics/SurfaceEffector2D.h"

namespace engine {

namespace {

constexpr float k_DegToRad = 0.017453292519943295f;

Vector2 PositionOf(const GameObject& object) {
  Vector3 p = object.transform().position();
  return {p.x, p.y};
}

// Reads the raw address that RebuildCollider stored in the fixture, so a fixture must not outlive
// its collider.
Collider2D* ColliderOf(b2Fixture& fixture) {
  return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

bool IsKinematic(const Collider2D& c) {
  const Rigidbody2D* body = c.attachedRigidbody();
  return body && body->bodyType() == Rigidbody2D::BodyType::Kinematic;
}

// Only movers start a search in contactPass, so two colliders that are both static get no events,
// not even when one is a trigger.
bool IsMover(const Collider2D& c) {
  if (c.isCharacter()) return true;
  const Rigidbody2D* body = c.attachedRigidbody();
  return body && body->simulated() && body->bodyType() != Rigidbody2D::BodyType::Static;
}

// Passes Box2D's box query on to a plain function and context pointer, child by child, so a long
// chain yields just the segments near the box.
class AabbQuery : public b2QueryCallback {
 public:
  using Visitor = void (*)(void*, Collider2D&, b2Fixture&, int);
  AabbQuery(const b2AABB& box, Visitor visit, void* context) : box_(box), visit_(visit), context_(context) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* collider = ColliderOf(*fixture);
    if (!collider) return true;
    const int children = fixture->GetShape()->GetChildCount();
    // Box2D calls ReportFixture once per matching child, and this loop runs over all children each
    // time, so visitors must cope with seeing the same child again.
    for (int child = 0; child < children; ++child) {
      // Box2D's tree searches with enlarged boxes; this narrows the result to the child's own box.
      if (b2TestOverlap(fixture->GetAABB(child), box_)) visit_(context_, *collider, *fixture, child);
    }
    return true;
  }

 private:
  b2AABB box_;
  Visitor visit_;
  void* context_;
};

}  // namespace

// Box2D keeps only pointers to the filter and the listener. The gravity given here is replaced in
// each Step.
PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0.0f, -9.81f)), filter_(*this) {
  world_.SetContactFilter(&filter_);
  world_.SetContactListener(&listener_);
}

// Runs for solid touching contacts before they are solved. The sum is written even when it is 0,
// because a contact keeps its tangent speed and would go on conveying after the effector was
// disabled.
void PhysicsWorld::ContactListener::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
  float tangentSpeed = 0.0f;
  for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()}) {
    Collider2D* c = ColliderOf(*f);
    if (!c || !c->usedByEffector) continue;
    auto* effector = c->GetComponent<SurfaceEffector2D>();
    if (!effector) effector = c->bodyObject().GetComponent<SurfaceEffector2D>();
    // Box2D's tangent follows the contact normal from A to B, which makes the same sign right for either side.
    if (effector && effector->isActiveAndEnabled()) tangentSpeed += effector->speed;
  }
  contact->SetTangentSpeed(tangentSpeed);
}

PhysicsWorld::~PhysicsWorld() {
  // The components outlive the world when the engine shuts down: make them forget it.
  for (Collider2D* c : colliders_) {
    // Box2D frees the bodies and fixtures along with world_, so the pointers are only dropped
    // here.
    c->world_ = nullptr;
    c->body_ = nullptr;
    c->ownBody_ = nullptr;
    c->fixtures_.clear();
  }
  for (Rigidbody2D* b : bodies_) {
    b->world_ = nullptr;
    b->body_ = nullptr;
  }
}

// Returns null without a current engine or an installed PhysicsSystem, and callers have to expect
// that.
PhysicsWorld* PhysicsWorld::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  auto* system = Engine::Current().GetSystem<PhysicsSystem>();
  return system ? &system->world() : nullptr;
}

// The smaller id goes into the high half, so both orders give one key: ids 7 and 3 make 3 * 2^32 +
// 7 = 12884901895.
std::uint64_t PhysicsWorld::Key(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

bool PhysicsWorld::ContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  Collider2D* ca = ColliderOf(*a);
  Collider2D* cb = ColliderOf(*b);
  return ca && cb && world_.ShouldCollide(*ca, *cb);
}

// Serves both Box2D's filter and contactPass, so that the two sources of contacts obey the same
// rules.
bool PhysicsWorld::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
  if (&a == &b) return false;
  if (PhysicsLayers::GetIgnoreLayerCollision(a.layer(), b.layer())) return false;
  return ignored_.empty() || !ignored_.contains(Key(a.id(), b.id()));
}

void PhysicsWorld::SetIgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
  if (ignore) {
    ignored_.insert(Key(a.id(), b.id()));
  } else {
    ignored_.erase(Key(a.id(), b.id()));
  }
  // Makes Box2D ask the filter again for contacts that already exist. The fixtures of a are
  // enough, since a contact between the two involves one of them. A pair that was touching gets
  // its exit in the next pass.
  for (b2Fixture* f : a.fixtures()) f->Refilter();
}

bool PhysicsWorld::IgnoresCollision(const Collider2D& a, const Collider2D& b) const {
  return ignored_.contains(Key(a.id(), b.id()));
}

void PhysicsWorld::queryAabb(Vector2 lo, Vector2 hi, AabbVisitor visit, void* context) const {
  b2AABB box;
  box.lowerBound = b2Vec2(lo.x, lo.y);
  box.upperBound = b2Vec2(hi.x, hi.y);
  AabbQuery query(box, visit, context);
  world_.QueryAABB(&query, box);
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider2D& collider) {
  if (collider.world_ == this) return;
  // Must be set first, as RebuildCollider returns at once for a collider that is not in this
  // world.
  collider.world_ = this;
  colliders_.push_back(&collider);
  RebuildCollider(collider);
}

// The fixtures go before the own body, because DestroyBody frees whatever is still attached and
// would leave fixtures_ dangling.
void PhysicsWorld::destroyFixtures(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
  c.fixtures_.clear();
  if (c.ownBody_) {
    world_.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
}

// Discards the fixtures and makes new ones from the current fields, on the nearest body in this
// world or else on a body of the collider's own.
void PhysicsWorld::RebuildCollider(Collider2D& c) {
  if (c.world_ != this) return;
  destroyFixtures(c);
  Rigidbody2D* body = nullptr;
  // The search starts at the collider's own object and goes up. A body that is not in this world
  // is passed over, so a parent further up can carry the collider.
  for (const Transform* t = &c.transform(); t && !body; t = t->parent()) {
    Rigidbody2D* candidate = t->gameObject().GetComponent<Rigidbody2D>();
    if (candidate && candidate->world_ == this) body = candidate;
  }
  c.body_ = body;
  // Recorded before building, so a collider whose shape fails is not rebuilt, and its error not
  // logged, again in each step.
  c.builtHash_ = c.ShapeHash();
  c.builtLayer_ = c.layer();
  GameObject& object = c.gameObject();
  const Vector2 position = PositionOf(object);
  const float rotation = object.transform().rotation();
  b2Body* target = nullptr;
  b2Transform toBody;
  toBody.SetIdentity();
  if (body) {
    target = body->body_;
    GameObject& owner = body->gameObject();
    const Vector2 bodyPosition = PositionOf(owner);
    const float bodyRotation = owner.transform().rotation();
    const Vector2 world = position - bodyPosition;
    // Turns the world offset into the body's frame. With the body at (1, 0) turned 90 degrees and
    // the collider at (1, 2), the offset (0, 2) becomes (2, 0).
    toBody.p = b2MulT(b2Rot(bodyRotation * k_DegToRad), b2Vec2(world.x, world.y));
    toBody.q.Set((rotation - bodyRotation) * k_DegToRad);
    // Kept relative to the body, so that syncAll notices a collider moved on its body but not the
    // motion of the body itself.
    c.syncedPosition_ = {toBody.p.x, toBody.p.y};
    c.syncedRotation_ = rotation - bodyRotation;
  } else {
    b2BodyDef def;
    // A character is moved by its controller, so its own body is kinematic; other colliders
    // without a body stand still.
    def.type = c.isCharacter() ? b2_kinematicBody : b2_staticBody;
    def.position = b2Vec2(position.x, position.y);
    def.angle = rotation * k_DegToRad;
    c.ownBody_ = world_.CreateBody(&def);
    target = c.ownBody_;
    c.syncedPosition_ = position;
    c.syncedRotation_ = rotation;
  }
  if (!target) return;
  Vector3 scale = object.transform().lossyScale();
  ShapeBuilder builder({scale.x, scale.y}, toBody);
  c.BuildShapes(builder);
  for (auto& shape : builder.shapes()) {
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = c.isTrigger;
    def.density = 1.0f;
    def.friction = 0.4f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixtures_.push_back(target->CreateFixture(&def));
  }
  // Creating a fixture with a density makes Box2D work out the mass from the shapes, so the body's
  // chosen mass has to be applied again.
  if (body && body->bodyType() == Rigidbody2D::BodyType::Dynamic) body->SetMass(body->mass());
}

// Ends the collider's contacts with exit events. A collider that is only disabled has them
// buffered for the next pass; for one being destroyed they are delivered before returning.
void PhysicsWorld::RemoveCollider(Collider2D& c) {
  if (c.world_ != this) return;
  const bool destroying = c.destroyRequested() || c.gameObject().destroyRequested();
  std::vector<Event> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->idA == c.id_ || it->idB == c.id_) {
      exits.push_back({EventKind::Exit, *it});
      // Taken out of the list here, so that the next pass does not report the same exit a second
      // time.
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  if (destroying) {
    // Exits buffered from an earlier disable must not be lost with the collider.
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->pair.idA == c.id_ || it->pair.idB == c.id_) {
        exits.push_back(*it);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
  }
  destroyFixtures(c);
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  c.world_ = nullptr;
  c.body_ = nullptr;
  if (!destroying) {
    // Both colliders still exist, so dispatch can tell both sides later, and no callback runs in
    // the middle of disabling.
    pending_.insert(pending_.end(), exits.begin(), exits.end());
    return;
  }
  // The collider goes at the end of this frame: the other side hears the exit now, while it exists.
  for (const Event& e : exits) {
    Collider2D* a = e.pair.a.get();
    Collider2D* b = e.pair.b.get();
    if (!a || !b) continue;
    // The departing collider hears nothing itself. The loop runs over a local copy, so callbacks
    // may add or remove colliders without disturbing it.
    if (a != &c && !a->gameObject().destroyRequested()) deliver(*a, *b, e, true);
    if (b != &c && !b->gameObject().destroyRequested()) deliver(*b, *a, e, false);
  }
}

void PhysicsWorld::AddBody(Rigidbody2D& body) {
  if (body.world_ == this) return;
  GameObject& object = body.gameObject();
  b2BodyDef def;
  switch (body.bodyType()) {
    case Rigidbody2D::BodyType::Dynamic: def.type = b2_dynamicBody; break;
    case Rigidbody2D::BodyType::Kinematic: def.type = b2_kinematicBody; break;
    case Rigidbody2D::BodyType::Static: def.type = b2_staticBody; break;
  }
  const Vector2 position = PositionOf(object);
  const float rotation = object.transform().rotation();
  def.position = b2Vec2(position.x, position.y);
  def.angle = rotation * k_DegToRad;
  def.gravityScale = body.gravityScale_;
  def.linearDamping = body.linearDrag_;
  def.angularDamping = body.angularDrag_;
  def.fixedRotation = body.freezeRotation_;
  def.enabled = body.simulated_;
  // Velocities set while there was no Box2D body, or saved by RemoveBody, take effect here.
  // Angular velocity is in degrees on our side and in radians in Box2D.
  def.linearVelocity = b2Vec2(body.pendingVelocity_.x, body.pendingVelocity_.y);
  def.angularVelocity = body.pendingAngularVelocity_ * k_DegToRad;
  body.body_ = world_.CreateBody(&def);
  body.world_ = this;
  body.syncedPosition_ = position;
  body.syncedRotation_ = rotation;
  bodies_.push_back(&body);
  // Comes last because the search only accepts bodies whose world_ is set. Colliders that stood on
  // a static body of their own, or on a body further up, move over to this one.
  rebindAll();
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
  if (body.world_ != this) return;
  std::vector<Collider2D*> carried;
  for (Collider2D* c : colliders_) {
    if (c->body_ == &body) {
      // Done before DestroyBody, which would free these fixtures while the colliders still pointed
      // at them.
      destroyFixtures(*c);
      c->body_ = nullptr;
      carried.push_back(c);
    }
  }
  b2Vec2 v = body.body_->GetLinearVelocity();
  // Saved so that the body goes on at the same speed when it is added again.
  body.pendingVelocity_ = {v.x, v.y};
  body.pendingAngularVelocity_ = body.body_->GetAngularVelocity() / k_DegToRad;
  world_.DestroyBody(body.body_);
  body.body_ = nullptr;
  body.world_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
  // Only now that world_ is cleared does the search pass over this body; earlier, the colliders
  // would attach to it again.
  for (Collider2D* c : carried) RebuildCollider(*c);
}

void PhysicsWorld::rebindAll() {
  for (Collider2D* c : colliders_) {
    Rigidbody2D* body = nullptr;
    for (const Transform* t = &c->transform(); t && !body; t = t->parent()) {
      Rigidbody2D* candidate = t->gameObject().GetComponent<Rigidbody2D>();
      if (candidate && candidate->world_ == this) body = candidate;
    }
    // Rebuilds only where the nearest body has changed or where the collider has no Box2D body at
    // all, as a rebuild replaces the fixtures and their contacts.
    if (body != c->body_ || (!body && !c->ownBody_)) RebuildCollider(*c);
  }
}

// ---- poses ----

void PhysicsWorld::SyncPose(Collider2D& c) {
  if (c.world_ != this) return;
  // Fixtures on a shared body have no pose of their own, so the whole body is brought up to date.
  if (c.body_) {
    SyncPose(*c.body_);
    return;
  }
  if (!c.ownBody_) return;
  GameObject& object = c.gameObject();
  const Vector2 position = PositionOf(object);
  const float rotation = object.transform().rotation();
  if (position == c.syncedPosition_ && rotation == c.syncedRotation_) return;
  c.ownBody_->SetTransform(b2Vec2(position.x, position.y), rotation * k_DegToRad);
  c.syncedPosition_ = position;
  c.syncedRotation_ = rotation;
}

void PhysicsWorld::SyncPose(Rigidbody2D& body) {
  if (body.world_ != this || !body.body_) return;
  GameObject& object = body.gameObject();
  const Vector2 position = PositionOf(object);
  const float rotation = object.transform().rotation();
  // writeBack stores the pose it wrote, so a difference here means that something else moved the
  // transform. That move wins and acts as a jump, not as a velocity.
  if (position == body.syncedPosition_ && rotation == body.syncedRotation_) return;
  body.body_->SetTransform(b2Vec2(position.x, position.y), rotation * k_DegToRad);
  body.syncedPosition_ = position;
  body.syncedRotation_ = rotation;
}

void PhysicsWorld::syncAll(float dt) {
  for (Rigidbody2D* body : bodies_) {
    SyncPose(*body);
    // A step of 0 has no speed that could reach the target, and dividing by it would fail;
    // writeBack then puts the body there directly.
    if (body->bodyType() != Rigidbody2D::BodyType::Kinematic || !body->hasMoveTarget() || dt <= 0.0f) continue;
    // Reach the target in this step by velocity, so dynamic bodies in the way are pushed.
    b2Vec2 p = body->body_->GetPosition();
    b2Vec2 v(0.0f, 0.0f);
    // Going from x = 1 to 1.1 in 0.02 seconds needs 5 units per second. Without a position target
    // the velocity is 0 for this step, so the body only turns.
    if (body->hasMovePosition_) v = (1.0f / dt) * (b2Vec2(body->movePosition_.x, body->movePosition_.y) - p);
    float w = 0.0f;
    // The angle is not wrapped: from 10 to 350 degrees the body turns 340 degrees forward, not 20
    // back.
    if (body->hasMoveRotation_) w = (body->moveRotation_ * k_DegToRad - body->body_->GetAngle()) / dt;
    body->body_->SetLinearVelocity(v);
    body->body_->SetAngularVelocity(w);
  }
  for (Collider2D* c : colliders_) {
    if (c->ShapeHash() != c->builtHash_) {
      RebuildCollider(*c);
      // The rebuild has already recorded the layer and the pose, so the checks below have nothing
      // left to do.
      continue;
    }
    if (c->layer() != c->builtLayer_) {
      c->builtLayer_ = c->layer();
      // A new layer changes only what may collide, so Box2D is asked to filter again and the
      // shapes stay.
      for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    if (c->ownBody_) {
      SyncPose(*c);
    } else if (c->body_ && &c->body_->gameObject() != &c->gameObject()) {
      // A child collider moved on its body's object: its fixtures sit elsewhere now.
      const Vector2 world = PositionOf(c->gameObject()) - PositionOf(c->body_->gameObject());
      const float bodyRotation = c->body_->transform().rotation();
      const b2Vec2 local = b2MulT(b2Rot(bodyRotation * k_DegToRad), b2Vec2(world.x, world.y));
      const Vector2 offset{local.x, local.y};
      const float turn = c->transform().rotation() - bodyRotation;
      // A Box2D fixture cannot be moved on its body, so even a small shift needs new shapes.
      if (offset != c->syncedPosition_ || turn != c->syncedRotation_) RebuildCollider(*c);
    }
  }
}

void PhysicsWorld::writeBack() {
  for (Rigidbody2D* body : bodies_) {
    // For static and unsimulated bodies the transform stays in charge, and nothing is copied back.
    if (!body->body_ || body->bodyType() == Rigidbody2D::BodyType::Static || !body->simulated()) continue;
    Transform& transform = body->gameObject().transform();
    if (body->bodyType() == Rigidbody2D::BodyType::Kinematic && body->hasMoveTarget()) {
      b2Vec2 p = body->body_->GetPosition();
      float angle = body->body_->GetAngle();
      if (body->hasMovePosition_) p = b2Vec2(body->movePosition_.x, body->movePosition_.y);
      if (body->hasMoveRotation_) angle = body->moveRotation_ * k_DegToRad;
      // Lands exactly on the target, since rounding or Box2D's limit on movement per step can
      // leave the solved pose short of it.
      body->body_->SetTransform(p, angle);
      // The velocity computed in syncAll served this one step; without putting the body's own
      // back, it would coast on past the target.
      body->body_->SetLinearVelocity(b2Vec2(body->pendingVelocity_.x, body->pendingVelocity_.y));
      body->body_->SetAngularVelocity(body->pendingAngularVelocity_ * k_DegToRad);
      body->hasMovePosition_ = false;
      body->hasMoveRotation_ = false;
    }
    b2Vec2 p = body->body_->GetPosition();
    Vector3 old = transform.position();
    // The depth belongs to the scene, so z is carried over.
    transform.SetPosition({p.x, p.y, old.z});
    transform.SetRotation(body->body_->GetAngle() / k_DegToRad);
    // Read back from the transform instead of taken from Box2D: rounding on the way through a
    // parent would otherwise look like an outside move to the next exact comparison.
    body->syncedPosition_ = PositionOf(body->gameObject());
    body->syncedRotation_ = transform.rotation();
  }
}

// ---- contacts ----

bool PhysicsWorld::testPair(Collider2D& a, Collider2D& b, bool trigger, Pair& out) const {
  // Goes through the child shapes of both colliders and keeps the pair with the smallest gap. A
  // trigger pair has to overlap, while a solid pair counts as touching up to CONTACT_OFFSET apart.
  bool found = false;
  float best = 0.0f;
  for (b2Fixture* fa : a.fixtures_) {
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const int childrenA = fa->GetShape()->GetChildCount();
    for (int ca = 0; ca < childrenA; ++ca) {
      ShapeProxy pa = ShapeProxy::FromShape(*fa->GetShape(), ca);
      for (b2Fixture* fb : b.fixtures_) {
        const b2Transform& xb = fb->GetBody()->GetTransform();
        const int childrenB = fb->GetShape()->GetChildCount();
        for (int cb = 0; cb < childrenB; ++cb) {
          // Solid pairs must not be dropped here, because they can be in contact across a small
          // gap while their boxes do not overlap.
          if (!b2TestOverlap(fa->GetAABB(ca), fb->GetAABB(cb)) && trigger) continue;
          ShapeProxy pb = ShapeProxy::FromShape(*fb->GetShape(), cb);
          // Apart by their boxes beyond a touch: never the nearest pieces of a touching pair.
          const float apart = ShapeGeometry::GapAtLeast(pb, xb, pa, xa);
          if (trigger ? apart >= 0.0f : apart > CONTACT_OFFSET) continue;
          // The shape of b goes in first, so that the normal points from b toward a, as the
          // fallback below does.
          ShapeGeometry::Separation s = ShapeGeometry::Distance(pb, xb, pa, xa);
          if (!found || s.gap < best) {
            found = true;
            best = s.gap;
            out.point = s.pointA;
            out.normal = s.normal;
            if (s.coresOverlap) {
              // Deep overlap gives no usable direction, so the line between the centres is used: a
              // at (0, 3) and b at (0, 1) give (0, 1). Equal centres give up.
              Bounds ba = a.bounds();
              Bounds bb = b.bounds();
              out.normal = (ba.center - bb.center).normalized();
              if (out.normal == Vector2{}) out.normal = Vector2::up();
            }
          }
        }
      }
    }
  }
  if (!found) return false;
  out.separation = best;
  // Checked again because the quick test above gives only a lower bound, and the measured gap may
  // be larger.
  return trigger ? best < 0.0f : best <= CONTACT_OFFSET;
}

namespace {
// Whether the sorted list holds the key; if not, adds it in its place.
bool InsertSorted(std::vector<std::uint64_t>& sorted, std::uint64_t key) {
  // Returns true when the key was new and has been added, false when it was already there; callers
  // skip the pair on false.
  auto at = std::lower_bound(sorted.begin(), sorted.end(), key);
  if (at != sorted.end() && *at == key) return false;
  sorted.insert(at, key);
  return true;
}
bool ContainsSorted(const std::vector<std::uint64_t>& sorted, std::uint64_t key) {
  return std::binary_search(sorted.begin(), sorted.end(), key);
}
}  // namespace

// Collects the touching pairs from its own box queries and from Box2D's contact list, sorts them
// into enter, stay and exit against the last pass, and only then runs callbacks.
void PhysicsWorld::contactPass() {
  // Every list of the pass keeps its room from step to step.
  std::vector<Pair>& now = now_;
  std::vector<std::uint64_t>& seen = seen_;
  now.clear();
  seen.clear();
  struct Mover {
    PhysicsWorld* world;
    Collider2D* c;
  } mover{this, nullptr};
  // Handed to the query as it is: no function object between the tree and the test.
  const auto visit = [m = &mover](Collider2D& other, b2Fixture&, int) {
    Collider2D* c = m->c;
    if (&other == c) return;
    // Parts of one body do not touch each other. The null check matters, as two colliders without
    // a body would otherwise seem to share one.
    if (c->body_ && c->body_ == other.body_) return;
    const std::uint64_t key = Key(c->id_, other.id_);
    if (ContainsSorted(m->world->seen_, key)) return;
    const bool trigger = c->isTrigger || other.isTrigger;
    // Solid pairs of dynamic bodies with static or dynamic shapes are Box2D's.
    if (!trigger && !c->isCharacter() && !other.isCharacter() && !IsKinematic(*c) && !IsKinematic(other)) return;
    // Marked only after Box2D's own pairs were let go, because the contact list below drops keys
    // already seen. Pairs that fail the next tests stay marked, so the search from the other side
    // does not repeat them.
    InsertSorted(m->world->seen_, key);
    if (!m->world->ShouldCollide(*c, other)) return;
    Pair pair;
    pair.trigger = trigger;
    if (!m->world->testPair(*c, other, trigger, pair)) return;
    pair.a = Ref<Collider2D>(c);
    pair.b = Ref<Collider2D>(&other);
    pair.idA = c->id_;
    pair.idB = other.id_;
    m->world->now_.push_back(std::move(pair));
  };
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    if (c->fixtures_.empty() || !IsMover(*c)) continue;
    b2AABB box = c->fixtures_.front()->GetAABB(0);
    for (b2Fixture* f : c->fixtures_) {
      for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) box.Combine(f->GetAABB(child));
    }
    // Without the margin the query would miss solid pairs that are apart by less than
    // CONTACT_OFFSET.
    const b2Vec2 margin(CONTACT_OFFSET, CONTACT_OFFSET);
    mover.c = c;
    QueryAabb({box.lowerBound.x - margin.x, box.lowerBound.y - margin.y},
              {box.upperBound.x + margin.x, box.upperBound.y + margin.y}, visit);
  }
  for (b2Contact* k = world_.GetContactList(); k; k = k->GetNext()) {
    if (!k->IsTouching() || k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor()) continue;
    Collider2D* a = ColliderOf(*k->GetFixtureA());
    Collider2D* b = ColliderOf(*k->GetFixtureB());
    if (!a || !b || a == b) continue;
    const std::uint64_t key = Key(a->id_, b->id_);
    // Two colliders with several fixtures can have several Box2D contacts; the first one listed
    // stands for the pair.
    if (!InsertSorted(seen, key)) continue;
    b2WorldManifold manifold;
    k->GetWorldManifold(&manifold);
    Pair pair;
    pair.a = Ref<Collider2D>(a);
    pair.b = Ref<Collider2D>(b);
    pair.idA = a->id_;
    pair.idB = b->id_;
    // Box2D's normal runs from A to B, while a pair stores it pointing from b toward a.
    pair.normal = {-manifold.normal.x, -manifold.normal.y};
    pair.point = {manifold.points[0].x, manifold.points[0].y};
    pair.separation = manifold.separations[0];
    now.push_back(std::move(pair));
  }

  // The exits from disabling come first, then this pass's events.
  std::vector<Event>& events = events_;
  events.clear();
  // Leaves pending_ empty, so exits buffered by callbacks during this dispatch wait for the next
  // pass.
  std::swap(events, pending_);
  // The last pass's pairs by key (each key is there once), to find the ones still touching.
  std::vector<std::pair<std::uint64_t, std::size_t>>& before = before_;
  before.clear();
  for (std::size_t i = 0; i < pairs_.size(); ++i) before.emplace_back(Key(pairs_[i].idA, pairs_[i].idB), i);
  std::sort(before.begin(), before.end());
  std::vector<char>& kept = kept_;
  kept.assign(pairs_.size(), 0);
  // If A-B and A-C touched before and A-B and A-D touch now, the result is stay for A-B, enter for
  // A-D, then exit for A-C.
  for (const Pair& p : now) {
    const std::uint64_t key = Key(p.idA, p.idB);
    auto it = std::lower_bound(before.begin(), before.end(), std::pair<std::uint64_t, std::size_t>{key, 0});
    // A pair that switched between trigger and solid is not kept: it enters as the new kind and
    // exits as the old one.
    if (it != before.end() && it->first == key && pairs_[it->second].trigger == p.trigger) {
      kept[it->second] = 1;
      events.push_back({EventKind::Stay, p});
    } else {
      events.push_back({EventKind::Enter, p});
    }
  }
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    if (!kept[i]) events.push_back({EventKind::Exit, pairs_[i]});
  }
  // Done before dispatch, so that callbacks which remove a collider or ask for touching triggers
  // work on this pass's pairs.
  std::swap(pairs_, now);
  now.clear();
  dispatch(events);
  events.clear();
}

void PhysicsWorld::dispatch(std::vector<Event>& events) {
  for (const Event& e : events) {
    Collider2D* a = e.pair.a.get();
    Collider2D* b = e.pair.b.get();
    if (!a || !b) continue;
    if (!a->gameObject().destroyRequested()) deliver(*a, *b, e, true);
    // Checked after a's callbacks have run, so that if one of them destroys b's object, b is no
    // longer told.
    if (!b->gameObject().destroyRequested()) deliver(*b, *a, e, false);
  }
}

void PhysicsWorld::deliver(Collider2D& self, Collider2D& other, const Event& event, bool selfIsA) {
  // The outermost delivery reuses one collision (and its contact list); one made inside a
  // callback has its own.
  Collision2D local;
  Collision2D& collision = delivering_ ? local : collision_;
  // Moving the list out and back keeps its memory while the other fields return to their defaults.
  std::vector<ContactPoint2D> room = std::move(collision.contacts);
  collision = Collision2D{};
  collision.contacts = std::move(room);
  collision.contacts.clear();
  const bool outer = !delivering_;
  delivering_ = true;
  // Clears the flag on every way out, also when a callback throws, but only for the outermost
  // delivery; a nested one must leave it set.
  struct Outer {
    bool& flag;
    bool outer;
    ~Outer() {
      if (outer) flag = false;
    }
  } leave{delivering_, outer};
  if (!event.pair.trigger) {
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.rigidbody = other.attachedRigidbody();
    collision.otherRigidbody = self.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    // A side without a body counts as standing still. Other at (0, -3) and self at (2, 0) give
    // (-2, -3).
    Vector2 vOther = collision.rigidbody ? collision.rigidbody->velocity() : Vector2{};
    Vector2 vSelf = collision.otherRigidbody ? collision.otherRigidbody->velocity() : Vector2{};
    collision.relativeVelocity = vOther - vSelf;
    ContactPoint2D point;
    point.point = event.pair.point;
    // The stored normal points toward a, so it is reversed for b to point at the receiver in both
    // cases.
    point.normal = selfIsA ? event.pair.normal : -event.pair.normal;
    point.separation = event.pair.separation;
    collision.contacts.push_back(point);
  }
  GameObject* targets[2] = {&self.gameObject(), &self.bodyObject()};
  // When the collider sits on the body's own object, its components must hear the event once, not
  // twice.
  const int count = targets[1] == targets[0] ? 1 : 2;
  Ref<Collider2D> otherRef(&other);
  for (int t = 0; t < count; ++t) {
    GameObject& object = *targets[t];
    Ref<GameObject> alive(&object);
    // Uses an index and reads the size anew because a callback may add components and move the
    // list. The reference is tested first, so a destroyed object is not touched.
    for (std::size_t i = 0; alive && i < object.components().size(); ++i) {
      Component* component = object.components()[i].get();
      if (component->destroyRequested() || !otherRef) continue;
      if (event.pair.trigger) {
        switch (event.kind) {
          case EventKind::Enter: component->OnTriggerEnter2D(other); break;
          case EventKind::Stay: component->OnTriggerStay2D(other); break;
          case EventKind::Exit: component->OnTriggerExit2D(other); break;
        }
      } else {
        switch (event.kind) {
          case EventKind::Enter: component->OnCollisionEnter2D(collision); break;
          case EventKind::Stay: component->OnCollisionStay2D(collision); break;
          case EventKind::Exit: component->OnCollisionExit2D(collision); break;
        }
      }
    }
  }
}

// Reads the pairs of the last pass, so it is as old as the last step. A solid collider touching a
// trigger is left out, since the other side must itself be a trigger.
std::vector<Collider2D*> PhysicsWorld::TouchingTriggers(const Collider2D& collider) const {
  std::vector<Collider2D*> out;
  for (const Pair& p : pairs_) {
    if (!p.trigger) continue;
    Collider2D* other = nullptr;
    if (p.idA == collider.id()) other = p.b.get();
    if (p.idB == collider.id()) other = p.a.get();
    if (other && other->isTrigger) out.push_back(other);
  }
  return out;
}

// Drops the pairs without an exit event; if the colliders still overlap in the next pass, they get
// a fresh enter.
void PhysicsWorld::ForgetTriggerContacts(const Collider2D& collider) {
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                              [&](const Pair& p) { return p.trigger && (p.idA == collider.id() || p.idB == collider.id()); }),
               pairs_.end());
}

// With dt 0 the solver is skipped, but poses, shapes and contacts are still brought up to date.
// The solver runs 8 velocity and 3 position iterations.
void PhysicsWorld::Step(float dt) {
  syncAll(dt);
  Vector2 g = Physics2D::gravity();
  world_.SetGravity(b2Vec2(g.x, g.y));
  if (dt > 0.0f) world_.Step(dt, 8, 3);
  writeBack();
  contactPass();
}

}  // namespace engine
