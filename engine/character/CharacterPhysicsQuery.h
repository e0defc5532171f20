#pragma once

#include <cstdint>
#include <vector>

#include "engine/character/ICharacterWorldQuery.h"

class b2Fixture;

namespace engine {

class Collider2D;
class GameObject;
class KinematicPlatform;
class PhysicsWorld;

// The character step's view of the Box2D world, for one actor: the broad phase with our layer
// matrix and one-way effectors, and the moves of this step's kinematic platforms.
class CharacterPhysicsQuery final : public ICharacterWorldQuery {
 public:
  // For the next step of the actor whose own collider is self, standing on ground (or none).
  void Begin(PhysicsWorld& world, const Collider2D& self, const std::vector<KinematicPlatform*>& moved,
             const Collider2D* ground, const GameObject* groundObject);

  const std::vector<CharacterObstacle>& Gather(Vector2 lo, Vector2 hi) override;
  Vector2 Center(const CharacterObstacle& obstacle) const override;
  bool GroundMove(std::uint32_t ground, CharacterPlatformMove& move) const override;

  // The collider behind an obstacle id of the last Gather, or none.
  Collider2D* ColliderOf(std::uint32_t id) const;
  // Forgets the step's colliders: no pointer into the scene is kept between steps.
  void End();

 private:
  struct Candidate {
    Collider2D* collider;
    b2Fixture* fixture;
    int child;
    bool oneWay;
    Vector2 oneWayUp;
  };

  PhysicsWorld* world_ = nullptr;
  const Collider2D* self_ = nullptr;
  const std::vector<KinematicPlatform*>* moved_ = nullptr;
  const Collider2D* ground_ = nullptr;
  const GameObject* groundObject_ = nullptr;
  std::vector<Candidate> candidates_;
  std::vector<CharacterObstacle> obstacles_;
  std::vector<Collider2D*> colliders_;  // beside obstacles_
};

}  // namespace engine
