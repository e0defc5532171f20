/*
 * Breaks the box on contact with the hero: the hero is released from an anchor, a particle burst
 * is spawned at the box's position, and the box is destroyed. Other objects leave it intact.
 */
#include "level/Props/Hazards/BonkBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"
#include "level/Props/Hooks/Anchor.h"

ENGINE_REGISTER_COMPONENT(BonkBox);

void BonkBox::Fields(engine::FieldIO& io) { io.Field("despawnParticles", despawnParticles); }

void BonkBox::Awake() {
  if (!despawnParticles.valid()) engine::Log::Error("BonkBox has no despawnParticles; it breaks without them", this);
}

void BonkBox::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  // Destruction is only requested below, so another contact may still arrive; this check keeps it
  // from spawning a second burst.
  if (!other || gameObject().destroyRequested() || !other->CompareTag(Constants::PLAYER_TAG)) return;
  Hero* hero = other->GetComponent<Hero>();
  if (!hero) return;
  // The cast filters the hero's current hook: one that is not an Anchor, or none at all, is left
  // alone.
  if (auto* anchor = dynamic_cast<Anchor*>(hero->currentAnchor.get())) anchor->ForceDetach();
  if (despawnParticles.valid()) {
    engine::GameObject* burst = engine::World::Instantiate(despawnParticles, transform().position(), 0.0f);
    if (engine::ParticleSystem* particles = burst ? burst->GetComponent<engine::ParticleSystem>() : nullptr) {
      // The burst is not parented to the box and so outlives it; this makes it remove itself once
      // its particles stop.
      particles->stopAction = engine::ParticleSystem::StopAction::Destroy;
      particles->Play();
    }
  }
  engine::World::Destroy(&gameObject());
}
