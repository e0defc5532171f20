#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"

namespace engine {
class Collider2D;
class GameObject;
class ParticleSystem;
}  // namespace engine
class Projectile;

// A launcher: asked to fire, it grows a shot from its pool at the muzzle and then sends it out
// along the muzzle's up direction. One shot grows at a time; with a limit it stops for good
// after that many shots and one more.
class ProjectileVomit : public engine::Component {
 public:
  engine::Template projectileTemplate;
  float projectileSpeed = 6.0f;
  float projectileLifetime = 8.0f;
  engine::Ref<engine::GameObject> firePosition;  // the muzzle; the launcher itself when empty
  int numberToFire = -1;                         // -1: no limit
  engine::Ref<engine::ParticleSystem> fireParticles;
  std::string fireSound;
  int poolSize = 2;
  float fireTime = 0.5f;  // growing time before release
  int numberFired = 0;
  float firingTimer = 0.0f;
  bool isFiring = false;
  engine::Ref<Projectile> currentProjectile;
  std::vector<engine::Ref<engine::Collider2D>> allColliders;
  std::vector<engine::Ref<Projectile>> pool;
  int currentPoolIndex = 0;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<ProjectileVomit>& ops);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void FireProjectile(bool shouldFire);
  void SetProjectileSpeed(float speed);

 protected:
  virtual engine::Vector2 getDirection();
  engine::GameObject& muzzle() const;

 private:
  void release(Projectile& shot);
};
