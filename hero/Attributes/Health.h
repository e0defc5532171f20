#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"

namespace engine {
class SkeletonRenderer;
class SpriteRenderer;
}  // namespace engine

// Integer hit points with invincibility, a death event raised once per death, an optional tint
// toward a death colour and an optional delayed removal after death.
class Health : public engine::Component {
 public:
  engine::Event<> OnDeath;
  int healthMax = 20;
  bool autoDespawn = true;
  bool tintToDeath = false;
  engine::Template DespawnParticles;
  engine::Ref<engine::SkeletonRenderer> meshRenderer;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float timeUntilDespawn = 1.5f;
  bool GOD_MODE = false;
  bool invincible = false;
  int spawnLayer = 0;
  engine::Color deathTintColor{0.66f, 0.37f, 0.19f, 1.0f};

  void Fields(engine::FieldIO& io) override;
  void Awake() override;

  int currentHealth() const { return currentHealth_; }
  // Clamped to 0..healthMax.
  void SetCurrentHealth(int value);
  bool isInvincible() const { return invincible || GOD_MODE; }
  void SetIsInvincible(bool value) { invincible = value; }
  float healthRatio() const;
  bool isAlive() const { return currentHealth_ > 0; }

  // A negative amount heals. A health already at 0 takes nothing.
  void Hurt(int amount, bool ignoreInvincibility = false);
  void Heal(int amount);
  void Reset();
  void Despawn();

 private:
  void updateTint();

  int currentHealth_ = 20;
};
