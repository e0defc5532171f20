/*
 * Adds killing contact and effects to a moving object. The physics contact callback looks for a
 * crushed character and kills it through the shared hazard path, while the three named operations
 * let events play the sounds and particles. Movement comes from the base class.
 */
#include "level/Props/Hazards/Crusher.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "hero/Character.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Crusher, MovingObject);

void Crusher::Fields(engine::FieldIO& io) {
  MovingObject::Fields(io);
  io.Field("smashParticles", smashParticles);
  io.Field("extendSound", extendSound);
  io.Field("hitSound", hitSound);
  io.Field("retractSound", retractSound);
}

void Crusher::RegisterOperations(engine::OperationTable<Crusher>& ops) {
  ops.Add("PlayExtendSound", &Crusher::PlayExtendSound);
  ops.Add("PlayHitEvent", &Crusher::PlayHitEvent);
  ops.Add("PlayRetractSound", &Crusher::PlayRetractSound);
}

// Checked throughout the contact rather than on its first step, because a character can touch the
// press well before it becomes pinned. The kill may therefore be requested on several steps in a
// row.
void Crusher::OnCollisionStay2D(const engine::Collision2D& collision) {
  if (!collision.collider || !collision.gameObject) return;
  if (collision.collider->layer() != Constants::CHARACTER_LAYER) return;
  Character* character = collision.gameObject->GetComponent<Character>();
  // The character's own step tells whether it is pressed from both sides or from above on the ground.
  if (!character || !character->IsCrushed) return;
  // The character's own health reference is preferred; the component on the struck object is the
  // fallback when that is empty.
  Health* health = character->health.get();
  if (!health) health = collision.gameObject->GetComponent<Health>();
  if (health) KillOnEnterTrigger::KillWithHazard(*health, std::string(Constants::HAZARD_CRUSHER));
}

void Crusher::PlayExtendSound() {
  if (!extendSound.empty()) engine::Audio::PlayOneShotAttached(extendSound, gameObject());
}

void Crusher::PlayHitEvent() {
  // Particles and sound are independent: either can be left unset without silencing the other.
  if (engine::ParticleSystem* particles = smashParticles.get()) particles->Play();
  if (!hitSound.empty()) engine::Audio::PlayOneShotAttached(hitSound, gameObject());
}

void Crusher::PlayRetractSound() {
  if (!retractSound.empty()) engine::Audio::PlayOneShotAttached(retractSound, gameObject());
}
