#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// The Box2D world behind the components, the registry of colliders and bodies, and our own
// contact pass. Box2D makes no contact unless a body is dynamic, so every pair that involves a
// trigger, a character or a kinematic body is found here; pairs of a dynamic body with solid
// shapes come from Box2D's contacts. Callbacks are buffered and dispatched after the step.
class PhysicsWorld {
 public:
  // Solid shapes this close count as touching for collision callbacks.
  static constexpr float CONTACT_OFFSET = 0.02f;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current engine's physics system, or none.
  static PhysicsWorld* Current();

  void Step(float dt);

  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void RebuildCollider(Collider2D& collider);
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  // Moves a collider's own static body (or a body) to its object's pose now.
  void SyncPose(Collider2D& collider);
  void SyncPose(Rigidbody2D& body);

  // Layer matrix, enabled flags, ignore pairs and bodies: whether two colliders may touch at all.
  bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;
  void SetIgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore);
  bool IgnoresCollision(const Collider2D& a, const Collider2D& b) const;

  // Every fixture child whose box overlaps [lo, hi].
  // visit(collider, fixture, child) is called in place, never copied into a function object,
  // so a query allocates nothing whatever the visitor captures.
  template <typename Visit>
  void QueryAabb(Vector2 lo, Vector2 hi, Visit&& visit) const {
    using V = std::remove_reference_t<Visit>;
    queryAabb(lo, hi,
              [](void* context, Collider2D& c, b2Fixture& f, int child) { (*static_cast<V*>(context))(c, f, child); },
              const_cast<void*>(static_cast<const void*>(std::addressof(visit))));
  }
  // Same in the order the colliders joined, deduplicated per child: deterministic for the controller.
  const std::vector<Collider2D*>& colliders() const { return colliders_; }

  // The triggers a collider touches after the last contact pass.
  std::vector<Collider2D*> TouchingTriggers(const Collider2D& collider) const;
  // Forgets a collider's trigger pairs without exit callbacks: the next pass reports enter again.
  void ForgetTriggerContacts(const Collider2D& collider);

  b2World& box2d() { return world_; }

 private:
  using AabbVisitor = void (*)(void* context, Collider2D&, b2Fixture&, int);
  void queryAabb(Vector2 lo, Vector2 hi, AabbVisitor visit, void* context) const;

  struct Pair {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    std::uint32_t idA = 0;
    std::uint32_t idB = 0;
    bool trigger = false;
    Vector2 point{};
    Vector2 normal{};  // toward a
    float separation = 0.0f;
  };
  enum class EventKind { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    Pair pair;
  };
  class ContactFilter : public b2ContactFilter {
   public:
    explicit ContactFilter(const PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

   private:
    const PhysicsWorld& world_;
  };

  // Surface effectors become Box2D's conveyor speed on the contacts they touch.
  class ContactListener : public b2ContactListener {
   public:
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  };

  static std::uint64_t Key(std::uint32_t a, std::uint32_t b);
  void syncAll(float dt);
  void writeBack();
  void contactPass();
  bool testPair(Collider2D& a, Collider2D& b, bool trigger, Pair& out) const;
  void dispatch(std::vector<Event>& events);
  void deliver(Collider2D& self, Collider2D& other, const Event& event, bool selfIsA);
  void destroyFixtures(Collider2D& collider);
  void rebindAll();

  b2World world_;
  ContactFilter filter_;
  ContactListener listener_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Pair> pairs_;  // touching after the last pass, in the order found
  std::unordered_set<std::uint64_t> ignored_;
  std::vector<Event> pending_;  // exits from disabling between steps
  // The contact pass's lists and the delivered collision, kept for their room.
  std::vector<Pair> now_;
  std::vector<std::uint64_t> seen_;
  std::vector<Event> events_;
  std::vector<std::pair<std::uint64_t, std::size_t>> before_;
  std::vector<char> kept_;
  Collision2D collision_;
  bool delivering_ = false;
};

}  // namespace engine
