/*
 * Gathers the shapes near one character for a single step and reports how its ground moved. Begin
 * binds the world, the actor's collider and the ground; Gather then filters and sorts what the
 * world finds into obstacles_ and the parallel colliders_. Center and ColliderOf lead from an
 * obstacle back to its collider through the shared index. Gather dereferences pointers that Begin
 * sets and End nulls, so it must run between the two.
 */
#include "engine/character/CharacterPhysicsQuery.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/character/KinematicPlatform.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeProxy.h"

namespace engine {

void CharacterPhysicsQuery::Begin(PhysicsWorld& world, const Collider2D& self,
                                  const std::vector<KinematicPlatform*>& moved, const Collider2D* ground,
                                  const GameObject* groundObject) {
  world_ = &world;
  self_ = &self;
  moved_ = &moved;
  ground_ = ground;
  groundObject_ = groundObject;
  obstacles_.clear();
  colliders_.clear();
}

const std::vector<CharacterObstacle>& CharacterPhysicsQuery::Gather(Vector2 lo, Vector2 hi) {
  candidates_.clear();
  obstacles_.clear();
  colliders_.clear();
  PhysicsWorld& world = *world_;
  world.QueryAabb(lo, hi, [&](Collider2D& c, b2Fixture& fixture, int child) {
    // Other characters are left out here, so actors are not obstacles to one another.
    if (&c == self_ || c.isTrigger || c.isCharacter() || !world.ShouldCollide(*self_, c)) return;
    Candidate candidate{&c, &fixture, child, false, Vector2::up()};
    if (c.usedByEffector) {
      auto* effector = c.GetComponent<PlatformEffector2D>();
      // The body's object is asked only when the collider's own object has no effector. A disabled
      // effector on the collider therefore still hides one on the body, and the shape stays solid
      // from both sides.
      if (!effector) effector = c.bodyObject().GetComponent<PlatformEffector2D>();
      if (effector && effector->useOneWay && effector->isActiveAndEnabled()) {
        candidate.oneWay = true;
        candidate.oneWayUp = effector->transform().up();
      }
    }
    candidates_.push_back(candidate);
  });
  // The tree's order depends on history; the collider order does not. An insertion sort: as
  // stable as std::stable_sort, without the buffer it takes from the heap, and the lists are short.
  auto before = [](const Candidate& a, const Candidate& b) {
    return a.collider->id() != b.collider->id() ? a.collider->id() < b.collider->id() : a.child < b.child;
  };
  for (std::size_t i = 1; i < candidates_.size(); ++i) {
    // A copy, because the shift below overwrites slot i. With ids 7, 3, 5: 3 passes 7, then 5
    // passes 7 and stops at 3, giving 3, 5, 7.
    const Candidate moving = candidates_[i];
    std::size_t j = i;
    for (; j > 0 && before(moving, candidates_[j - 1]); --j) candidates_[j] = candidates_[j - 1];
    candidates_[j] = moving;
  }
  for (const Candidate& c : candidates_) {
    CharacterObstacle o;
    o.id = c.collider->id();
    o.child = c.child;
    o.shape = ShapeProxy::FromShape(*c.fixture->GetShape(), c.child);
    o.pose = c.fixture->GetBody()->GetTransform();
    o.oneWay = c.oneWay;
    o.oneWayUp = c.oneWayUp;
    Rigidbody2D* body = c.collider->attachedRigidbody();
    // A collider without a rigidbody counts as not kinematic.
    o.kinematic = body && body->isKinematic();
    obstacles_.push_back(o);
    // Pushed in step with obstacles_, so one index names the same shape in both lists.
    colliders_.push_back(c.collider);
  }
  return obstacles_;
}

Vector2 CharacterPhysicsQuery::Center(const CharacterObstacle& obstacle) const {
  // The index comes from the address, so the argument must be an element of the list Gather
  // returned, not a copy of one.
  const auto index = static_cast<std::size_t>(&obstacle - obstacles_.data());
  return colliders_[index]->bounds().center;
}

bool CharacterPhysicsQuery::GroundMove(std::uint32_t ground, CharacterPlatformMove& move) const {
  // Only the ground given to Begin can be answered for; another id gets false and leaves move
  // untouched.
  if (!ground_ || ground_->id() != ground) return false;
  // A platform carries the actor when it sits on the ground's object or on the object of the
  // ground's body; comparing objects keeps this a pointer test per moved platform.
  Rigidbody2D* groundBody = ground_->attachedRigidbody();
  const GameObject* bodyObject = groundBody ? &groundBody->gameObject() : nullptr;
  for (KinematicPlatform* p : *moved_) {
    const GameObject* platformObject = &p->gameObject();
    // A ground without a rigidbody leaves bodyObject null, so only groundObject_ can match. If
    // several platforms match, the first in the moved list wins.
    if (platformObject != groundObject_ && platformObject != bodyObject) continue;
    move.fromPosition = p->fromPosition_;
    move.fromRotation = p->fromRotation_;
    move.toPosition = p->toPosition_;
    move.toRotation = p->toRotation_;
    return true;
  }
  return false;
}

void CharacterPhysicsQuery::End() {
  world_ = nullptr;
  self_ = nullptr;
  moved_ = nullptr;
  ground_ = nullptr;
  groundObject_ = nullptr;
  candidates_.clear();
  obstacles_.clear();
  colliders_.clear();
}

Collider2D* CharacterPhysicsQuery::ColliderOf(std::uint32_t id) const {
  // Children of one collider share its id, so the first match is enough.
  for (std::size_t i = 0; i < obstacles_.size(); ++i) {
    if (obstacles_[i].id == id) return colliders_[i];
  }
  return nullptr;
}

}  // namespace engine
