#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/render/ParticleSystem.h"
#include "hero/Attacks/IProjectile.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

// A thrown hazard: it flies straight, kills a character it touches and bursts on anything else;
// on the grappling hook it only sparks and flies on. Launchers keep a few in a pool and reuse
// them; an attack fires one of its own.
class Projectile : public engine::Component, public IProjectile {
 public:
  static constexpr float particleCooldown = 0.3f;

  engine::Template destroyParticles;  // the burst, made once per shot
  engine::Ref<engine::ParticleSystem> ambientParticles;  // optional trail
  int numParticles = 2;
  std::string destroySound;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::Collider2D> collide;
  engine::Vector2 moveDirection{};
  float maxLifetime = 5.0f;
  float moveSpeed = 6.0f;
  float lifetimeTimer = 0.0f;
  engine::Ref<engine::ParticleSystem> destroyParticlesInstance;
  engine::ParticleSystem::EmitParams emitParams;
  float lastParticleTime = 0.0f;
  bool isFired = false;
  // Kept in a launcher's pool. A shot of no pool (an attack's) is gone once it has burst.
  bool isPooled = false;
  std::string hazardName;  // read once from its look

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnDestroy() override;

  // Placed and in play, not yet flying.
  void Activate(engine::Vector3 position);
  void Fire(engine::Vector3 position, engine::Vector2 direction, float speed, float lifetime) override;
  // Back to the pool: out of play.
  void Deactivate();

 private:
  void spark(engine::Collider2D& hook);
  void burst();
  void emitAt(engine::Vector3 position);
};
