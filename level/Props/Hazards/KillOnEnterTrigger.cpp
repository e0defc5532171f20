/*
 * Kills whatever has health and enters the trigger on a chosen layer, and shows a contact effect
 * on entry and exit. Awake settles the hazard's name and Start uses that name to fetch and copy
 * the matching effect, so their order matters. The engine's trigger events pass through virtual
 * steps that derived hazards can replace. The static helpers let other hazards kill under a name
 * of their own without being this component.
 */
#include "level/Props/Hazards/KillOnEnterTrigger.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioEventEmitter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/LayerMaskExtensions.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/EffectsStore.h"

void KillOnEnterTrigger::Fields(engine::FieldIO& io) {
  io.Field("overrideHazardID", overrideHazardID);
  io.Field("collideWithLayers", collideWithLayers);
}

void KillOnEnterTrigger::Awake() {
  hazardMaterial = !overrideHazardID.empty() ? overrideHazardID : HazardNameOf(gameObject());
  emitParams = {};
  emitParams.applyShapeToPosition = true;
}

void KillOnEnterTrigger::Start() { setUpContactEffect(); }

void KillOnEnterTrigger::setUpContactEffect() {
  // Leaving early here or further down keeps collideParticles unset, which emitParticles takes to
  // mean no effect; killing is unaffected.
  if (hazardMaterial.empty()) return;
  collide = GetComponent<engine::Collider2D>();
  GameManager* game = GameManager::instance.get();
  ::LevelManager* level = game ? game->LevelManager.get() : nullptr;
  EffectsStore* store = level ? level->Effects.get() : nullptr;
  // The level manager's store comes first; the search of the world covers a scene that has no game
  // or level manager.
  if (!store) store = engine::World::FindObjectOfType<EffectsStore>();
  if (!store) {
    engine::Log::Warning(
        "Hazard \"" + hazardMaterial + "\" found no effects store; it shows no contact effect", this);
    return;
  }
  const auto [effect, count] = store->GetEffect(hazardMaterial);
  if (!effect) return;
  engine::GameObject* copy = engine::World::Instantiate(effect->gameObject(), &gameObject());
  if (!copy) return;
  copy->transform().SetPosition(transform().position());
  copy->transform().SetRotation(0.0f);
  collideParticles = copy->GetComponent<engine::ParticleSystem>();
  numParticles = count;
  soundEmitter = copy->GetComponent<engine::AudioEventEmitter>();
}

// Just forwards, so a derived class changes what contact does by overriding the step rather than
// the engine event.
void KillOnEnterTrigger::OnTriggerEnter2D(engine::Collider2D& other) { onTriggerEnter(other); }

void KillOnEnterTrigger::OnTriggerExit2D(engine::Collider2D& other) { onTriggerExit(other); }

void KillOnEnterTrigger::onTriggerEnter(engine::Collider2D& other) {
  if (!isActiveAndEnabled() || !LayerMaskExtensions::IncludesLayer(collideWithLayers, other.layer())) return;
  emitParticles(other);
  attack(other);
}

void KillOnEnterTrigger::onTriggerExit(engine::Collider2D& other) {
  if (!isActiveAndEnabled() || !LayerMaskExtensions::IncludesLayer(collideWithLayers, other.layer())) return;
  emitParticles(other);
}

void KillOnEnterTrigger::attack(engine::Collider2D& other) {
  if (Health* health = other.gameObject().GetComponent<Health>()) KillWithHazard(*health, hazardMaterial);
}

void KillOnEnterTrigger::emitParticles(engine::Collider2D& other) {
  // Without particles there is no sound either, since this return comes before both.
  if (!collide || !collideParticles) return;
  const engine::Vector2 point = collide->ClosestPoint(other.bounds().center);
  engine::Vector3 position{point.x, point.y, 0.0f};
  engine::ParticleSystem& particles = *collideParticles;
  engine::ParticleSystem::EmitParams params = emitParams;
  // Emission positions are in the system's own space.
  params.position = particles.simulationSpace == engine::ParticleSystem::SimulationSpace::Local
                        ? particles.transform().InverseTransformPoint(position)
                        : position;
  particles.Emit(params, numParticles);
  const float now = engine::Time::time();
  // The cooldown is per hazard and limits the sound alone: after a sound at 10.0 s, a contact at
  // 10.2 s emits particles silently and one at 10.4 s is heard again.
  if (now > lastSoundTime + soundCooldown) {
    lastSoundTime = now;
    if (soundEmitter && !soundEmitter->eventPath.empty())
      engine::Audio::PlayOneShot(soundEmitter->eventPath, position);
  }
}

void KillOnEnterTrigger::RecordHazardFor(const engine::GameObject& victim, const std::string& hazardName) {
  GameManager* game = GameManager::instance.get();
  // With no manager or no hero nothing is recorded, and KillWithHazard still goes on to take the
  // victim's health.
  if (!game || !game->hero) return;
  const engine::Component& hero = *game->hero;
  // Only the hero's deaths are judged by their hazard; a box sawn apart must not count.
  if (&hero.gameObject() != &victim) return;
  game->LastDeathHazard = hazardName;
}

void KillOnEnterTrigger::KillWithHazard(Health& victim, const std::string& hazardName) {
  // Recorded first, so the name is in place before the damage can set off a death.
  RecordHazardFor(victim.gameObject(), hazardName);
  victim.Hurt(victim.currentHealth(), false);
}

std::string KillOnEnterTrigger::HazardNameOf(const engine::GameObject& object) {
  return BasicUtils::getHazardMaterial(object);
}

ENGINE_REGISTER_COMPONENT(KillOnEnterTrigger);
