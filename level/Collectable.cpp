/*
 * Bobs an icon up and down and, on the first touch by a character, gives rumble, particles and
 * sound, then destroys its object. Start draws a random phase that Update adds to the clock. The
 * effects are started at a position, not on the object, because the object goes in the same call.
 */
#include "level/Collectable.h"

#include <cmath>
#include <numbers>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "flow/ControllerRumbler.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"

void Collectable::Fields(engine::FieldIO& io) {
  io.Field("pickUpSound", pickUpSound);
  io.Field("pickupParticles", pickupParticles);
  io.Field("iconTransform", iconTransform);
}

void Collectable::Start() {
  if (GameManager* game = GameManager::instance.get()) hero = game->hero;
  // The phase is added to the time before floatSpeed multiplies it. A shift of 0 to 1.57 seconds
  // times 5 gives up to 7.85 radians, more than a full turn of 6.28.
  floatPhase = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) * std::numbers::pi_v<float> / 2.0f;
}

void Collectable::Update() {
  if (!iconTransform) return;
  const float bob = floatAmplitude * std::sin(floatSpeed * (engine::Time::time() + floatPhase));
  iconTransform->transform().SetLocalPosition({0.0f, bob, 0.0f});
}

// No tween is started in this class; this ends those that other code has put on the transform.
void Collectable::OnDestroy() { engine::Tweens::Kill(transform()); }

void Collectable::OnTriggerEnter2D(engine::Collider2D& other) {
  // Two characters in one step would otherwise both collect it before the deferred destroy.
  if (collected_ || other.layer() != Constants::CHARACTER_LAYER) return;
  collected_ = true;
  ControllerRumbler::RumbleController(Constants::RUMBLE_COLLECTABLE);
  const engine::Vector3 position = transform().position();
  if (pickupParticles.valid()) engine::World::Instantiate(pickupParticles, position, 0.0f);
  if (!pickUpSound.empty()) engine::Audio::PlayOneShot(pickUpSound, position);
  engine::World::Destroy(&gameObject());
}

ENGINE_REGISTER_COMPONENT(Collectable);
