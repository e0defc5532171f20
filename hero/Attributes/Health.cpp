/*
 * Keeps hit points between 0 and healthMax and runs the steps that follow when they reach 0. Hurt
 * lowers the value, raises OnDeath, moves the object to another physics layer and schedules
 * Despawn; Reset restores the values and the layer saved by Awake. The tint is recomputed from the
 * health ratio after each of Hurt, Heal and Reset.
 */
#include "hero/Attributes/Health.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"

ENGINE_REGISTER_COMPONENT(Health);

namespace {
constexpr const char* k_IgnoreCharactersLayer = "IgnoreCharacters";
}

void Health::Fields(engine::FieldIO& io) {
  io.Field("healthMax", healthMax);
  io.Field("autoDespawn", autoDespawn);
  io.Field("tintToDeath", tintToDeath);
  io.Field("DespawnParticles", DespawnParticles);
  io.Field("timeUntilDespawn", timeUntilDespawn);
  io.Field("deathTintColor", deathTintColor);
}

void Health::Awake() {
  meshRenderer = GetComponentInChildren<engine::SkeletonRenderer>();
  spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>();
  currentHealth_ = std::max(healthMax, 0);
  // Remembered because death may change the layer and Reset has to put it back.
  spawnLayer = gameObject().layer();
}

// Only stores the value: it neither raises OnDeath nor updates the tint. The inner max keeps the
// clamp range valid when healthMax is negative.
void Health::SetCurrentHealth(int value) { currentHealth_ = std::clamp(value, 0, std::max(healthMax, 0)); }

float Health::healthRatio() const {
  if (healthMax <= 0) return 0.0f;
  return std::clamp(static_cast<float>(currentHealth_) / static_cast<float>(healthMax), 0.0f, 1.0f);
}

void Health::Hurt(int amount, bool ignoreInvincibility) {
  // This check keeps OnDeath from being raised again by further hits on a dead object.
  if (currentHealth_ <= 0) return;
  // ignoreInvincibility bypasses all three conditions, including a disabled component and
  // GOD_MODE.
  if (!ignoreInvincibility && (!isActiveAndEnabled() || invincible || GOD_MODE)) return;
  // Widened so that a huge amount cannot overflow.
  const long long left = static_cast<long long>(currentHealth_) - amount;
  // Clamped before narrowing to int. With 5 health and an amount of -2147483648 the sum is
  // 2147483653, which no int can hold.
  SetCurrentHealth(static_cast<int>(std::clamp<long long>(left, 0, std::max(healthMax, 0))));
  if (currentHealth_ <= 0) {
    OnDeath.Invoke();
    if (autoDespawn) {
      const int layer = engine::PhysicsLayers::NameToLayer(k_IgnoreCharactersLayer);
      if (layer >= 0) {
        gameObject().SetLayer(layer);
      } else {
        // A missing layer is only reported; the removal below is still scheduled.
        engine::Log::Error(std::string("Health: no physics layer is named \"") + k_IgnoreCharactersLayer + "\"", this);
      }
      Invoke("Despawn", timeUntilDespawn, [this] { Despawn(); });
    }
  }
  updateTint();
}

void Health::Heal(int amount) {
  // Healing does not revive: at 0 health only Reset or SetCurrentHealth brings the value back.
  if (!isActiveAndEnabled() || currentHealth_ <= 0) return;
  const long long healed = static_cast<long long>(currentHealth_) + amount;
  SetCurrentHealth(static_cast<int>(std::clamp<long long>(healed, 0, std::max(healthMax, 0))));
  updateTint();
}

void Health::Reset() {
  invincible = false;
  currentHealth_ = std::max(healthMax, 0);
  gameObject().SetLayer(spawnLayer);
  if (engine::SkeletonRenderer* mesh = meshRenderer.get()) mesh->material().SetColor("_OverlayColor", engine::Color::clear());
  if (engine::SpriteRenderer* sprite = spriteRenderer.get()) sprite->material().SetFloat("_FlashAmount", 0.0f);
  // Back to full health means back to the untinted look.
  updateTint();
}

void Health::Despawn() {
  // The effect is not given this object as parent, since the object is destroyed on the next line.
  if (DespawnParticles.valid()) engine::World::Instantiate(DespawnParticles, transform().position(), 0.0f);
  engine::World::Destroy(&gameObject());
}

void Health::updateTint() {
  if (!tintToDeath) return;
  const float t = healthRatio();
  const engine::Color& d = deathTintColor;
  // Blends each channel from the death colour at ratio 0 to white at ratio 1. With the default red
  // of 0.66, half health gives 0.66 + 0.34 * 0.5 = 0.83.
  const engine::Color tint{d.r + (1.0f - d.r) * t, d.g + (1.0f - d.g) * t, d.b + (1.0f - d.b) * t,
                           d.a + (1.0f - d.a) * t};
  if (engine::SkeletonRenderer* mesh = meshRenderer.get()) mesh->color = tint;
  if (engine::SpriteRenderer* sprite = spriteRenderer.get()) sprite->color = tint;
}
