/*
 * Plays the scripted run through real components, so that its hash can be compared with that of
 * the bare step. The obstacle calls create scene objects with colliders, Start adds the hero, and
 * each Step hands a velocity to the actor, runs the simulation and then steps the scene. The
 * readers ask the actor and turn its colliders into places in the order of creation, since raw ids
 * would differ from the fake world's. Lift and Start must come before the calls that use the lift
 * or the actor.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/character/KinematicPlatform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/character/CharacterScript.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace character_test {

// A kinematic platform that moves by a settable velocity each step.
class ScriptLift : public engine::KinematicPlatform {
 public:
  engine::Vector2 velocity{};
  void UpdateKinematicActor(float dt) override {
    KinematicPlatform::UpdateKinematicActor(dt);
    // The target is measured from the current position, so velocity (1, 0) with dt 0.02 asks for a
    // move of 0.02 to the right. A zero velocity still asks for a move, as the fake world's
    // platforms do.
    MovePosition(position() + velocity * dt);
  }
};

// RunScript's driver over a scene: colliders, a CharacterSimulation and a CharacterActor on a
// 0.5 x 1 capsule, stepped as the game manager steps them.
class SceneScriptDriver {
 public:
  using Vector2 = engine::Vector2;
  physics_test::PhysicsScene scene;

  SceneScriptDriver() { sim_ = scene.Object("GameManager", {0, 0})->AddComponent<engine::CharacterSimulation>(); }

  void Box(Vector2 center, Vector2 size) { note(scene.Box("box", center, size)); }
  void Polygon(std::vector<Vector2> points) {
    auto* p = scene.Object("polygon", {0, 0})->AddComponent<engine::PolygonCollider2D>();
    p->points = std::move(points);
    // Refresh follows the assignment so that it works from the new points.
    p->Refresh();
    note(p);
  }
  void Lift(Vector2 center, Vector2 size) {
    engine::GameObject* g = scene.Object("lift", center);
    auto* box = g->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    box->usedByEffector = true;
    // The effector, the size and the usedByEffector flag are all in place before Refresh, so the
    // collider is refreshed as the one-way box the script asks for.
    g->AddComponent<engine::PlatformEffector2D>();
    box->Refresh();
    note(box);
    lift_ = g->AddComponent<ScriptLift>();
  }
  // The hero's collider is not passed to note, as it is no obstacle and must not become the first
  // place.
  void Start(Vector2 at) {
    engine::GameObject* hero = scene.Object("hero", at);
    auto* cap = hero->AddComponent<engine::CapsuleCollider2D>();
    cap->size = {0.5f, 1.0f};
    cap->Refresh();
    actor_ = hero->AddComponent<engine::CharacterActor>();
  }

  void SetLiftVelocity(Vector2 v) { lift_->velocity = v; }
  void Step(Vector2 velocity) {
    // The velocity must be set before the simulation's step for it to count in this step rather
    // than the next. The scene's own step comes last, after the characters have moved.
    actor_->SetVelocity({velocity.x, velocity.y, 0.0f});
    sim_->Step(k_ScriptDt);
    scene.Step();
  }
  void Teleport(Vector2 p) { actor_->Teleport(p); }
  void ForceGrounded() { actor_->ForceGrounded(); }
  void ForceNotGrounded() { actor_->ForceNotGrounded(); }
  void SetColliderEnabled(bool on) { actor_->SetColliderEnabled(on); }

  Vector2 Position() const { return actor_->position(); }
  Vector2 LiftPosition() const { return lift_->position(); }
  bool Grounded() const { return actor_->isGrounded(); }
  bool WasGrounded() const { return actor_->wasGrounded(); }
  bool Stable() const { return actor_->isStableGround(); }
  bool WasStable() const { return actor_->wasStableGround(); }
  Vector2 GroundNormal() const { return actor_->groundNormal(); }
  float SlopeAngle() const { return actor_->groundSlopeAngle(); }
  bool OnEdge() const { return actor_->isOnEdge(); }
  float EdgeAngle() const { return actor_->edgeAngle(); }
  bool HitWall() const { return actor_->hitWall(); }
  std::uint32_t Ground() const { return place(actor_->groundCollider()); }
  std::vector<ScriptContact> Contacts() const {
    std::vector<ScriptContact> out;
    for (const engine::CharacterContact& c : actor_->contacts()) {
      // A contact without a collider gets place 0, the same value Ground gives for no ground.
      out.push_back({c.normal, c.point, place(c.collider.get()), c.fromPlatform});
    }
    return out;
  }

 private:
  // Only the first obstacle's id is kept. If that is 7, a collider with id 9 gets place 9 - 7 + 1
  // = 3. This needs the obstacles' ids to be consecutive, so another collider created between two
  // obstacles would shift the later places and change the hash.
  void note(const engine::Collider2D* c) {
    if (firstId_ == 0) firstId_ = c->id();
  }
  // Ids are handed out in order: the place in the order of creation is the id past the first's.
  std::uint32_t place(const engine::Collider2D* c) const { return c ? c->id() - firstId_ + 1 : 0u; }

  // These pointers are borrowed from the scene's objects and are not deleted here. The actor is
  // null until Start and the lift until Lift.
  engine::CharacterSimulation* sim_ = nullptr;
  engine::CharacterActor* actor_ = nullptr;
  ScriptLift* lift_ = nullptr;
  // 0 means that no obstacle has been noted yet, so the scheme relies on real ids not being 0.
  std::uint32_t firstId_ = 0;
};

}  // namespace character_test
