/*
 * Flies a shot in a straight line until it hits something or its lifetime runs out, then emits a
 * burst and takes it out of play. Awake leaves the shot inactive; Activate shows it at a place,
 * and Fire sets it moving. While it flies, FixedUpdate drives the velocity and the timer, and
 * trigger contacts decide between a spark and a burst. Both endings go through Deactivate, which
 * keeps a pooled shot for reuse and destroys any other. isFired marks the flight, and contacts
 * outside it are ignored.
 */
#include "level/Props/Projectile.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "hero/Character.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"

ENGINE_REGISTER_COMPONENT(Projectile);

void Projectile::Fields(engine::FieldIO& io) {
  io.Field("destroyParticles", destroyParticles);
  io.Field("ambientParticles", ambientParticles);
  io.Field("numParticles", numParticles);
  io.Field("destroySound", destroySound);
  io.Field("maxLifetime", maxLifetime);
  io.Field("moveSpeed", moveSpeed);
}

void Projectile::Awake() {
  rigid = GetComponent<engine::Rigidbody2D>();
  collide = GetComponent<engine::Collider2D>();
  hazardName = KillOnEnterTrigger::HazardNameOf(gameObject());
  if (destroyParticles.valid()) {
    if (engine::GameObject* made = engine::World::Instantiate(destroyParticles, transform().position(), 0.0f)) {
      destroyParticlesInstance = made->GetComponentInChildren<engine::ParticleSystem>();
    }
  }
  emitParams = {};
  emitParams.applyShapeToPosition = true;
  // A negative lifetime would make the upper bound of the clamp in FixedUpdate lower than its
  // lower bound, which std::clamp does not allow.
  maxLifetime = std::max(maxLifetime, 0.0f);
  lifetimeTimer = maxLifetime;
  SetEnabled(false);
  gameObject().SetActive(false);
}

void Projectile::OnDestroy() {
  // The burst lives free in the scene; it goes with its shot.
  if (engine::ParticleSystem* particles = destroyParticlesInstance.get()) engine::World::Destroy(&particles->gameObject());
}

void Projectile::Activate(engine::Vector3 position) {
  transform().SetPosition(position);
  gameObject().SetActive(true);
}

// Works with or without Activate before it, since it activates the object itself. The direction
// may have any length, because FixedUpdate normalises it.
void Projectile::Fire(engine::Vector3 position, engine::Vector2 direction, float speed, float lifetime) {
  // The life it is fired with is its whole life, however short the template's.
  maxLifetime = std::max(lifetime, 0.0f);
  moveDirection = direction;
  moveSpeed = speed;
  lifetimeTimer = maxLifetime;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (engine::Rigidbody2D* body = rigid.get()) body->SetBodyType(engine::Rigidbody2D::BodyType::Dynamic);
  if (engine::Collider2D* c = collide.get()) c->SetEnabled(true);
  transform().SetPosition(position);
  // A launcher grows the shot from scale zero, so full size is set here whatever scale the growth
  // had reached.
  transform().SetLocalScale({1.0f, 1.0f, 0.0f});
  // The body is given the same pose as the transform, so the flight starts from the muzzle and not
  // from where the body last was.
  if (engine::Rigidbody2D* body = rigid.get()) body->SetPose({position.x, position.y}, transform().rotation());
  if (engine::ParticleSystem* trail = ambientParticles.get()) trail->Play();
  isFired = true;
  SetEnabled(true);
}

// Velocity is set anew at each physics step, so gravity or a push cannot build up. Direction (3,
// 4) at speed 6 gives (3.6, 4.8). A direction of almost no length leaves the shot standing until
// its time is up, and a lifetime of 0 bursts it on the first step.
void Projectile::FixedUpdate() {
  const float length = moveDirection.magnitude();
  const engine::Vector2 direction = length > 1e-5f ? moveDirection / length : engine::Vector2::zero();
  if (engine::Rigidbody2D* body = rigid.get()) body->SetVelocity(direction * moveSpeed);
  lifetimeTimer = std::clamp(lifetimeTimer - engine::Time::fixedDeltaTime(), 0.0f, maxLifetime);
  if (lifetimeTimer <= 0.0f) burst();
}

void Projectile::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!isFired) return;
  engine::GameObject& hit = other.gameObject();
  if (hit.GetComponent<Character>()) {
    // A character without Health is not killed, but the shot still goes on to burst on it.
    if (Health* health = hit.GetComponent<Health>()) KillOnEnterTrigger::KillWithHazard(*health, hazardName);
  }
  // The kill may have ended this shot's flight already.
  if (!isFired) return;
  if (other.layer() == Constants::GRAPPLEHOOK_LAYER) {
    spark(other);
  } else {
    burst();
  }
}

void Projectile::spark(engine::Collider2D& hook) {
  const float now = engine::Time::time();
  // Contacts within 0.3 seconds of the last spark are dropped: after one at 10.0, a touch at 10.2
  // shows nothing and one at 10.4 sparks again.
  if (now - lastParticleTime <= particleCooldown) return;
  lastParticleTime = now;
  engine::Collider2D* own = collide.get();
  // The spark sits on the shot's own outline, at the point nearest the hook's centre.
  const engine::Vector2 point = own ? own->ClosestPoint(hook.bounds().center) : transform().position().xy();
  emitAt({point.x, point.y, 0.0f});
  if (!destroySound.empty()) engine::Audio::PlayOneShotAttached(destroySound, gameObject());
}

// Particles come before Deactivate, which may give up the particle instance. The sound is played
// at a position, not attached, because the object leaves play right after.
void Projectile::burst() {
  emitAt(transform().position());
  if (!destroySound.empty()) engine::Audio::PlayOneShot(destroySound, transform().position());
  Deactivate();
}

void Projectile::emitAt(engine::Vector3 position) {
  engine::ParticleSystem* particles = destroyParticlesInstance.get();
  if (!particles) return;
  // Works on a copy, so the shared parameters keep no position. A system that simulates in local
  // space needs the point converted first.
  engine::ParticleSystem::EmitParams params = emitParams;
  params.position = particles->simulationSpace == engine::ParticleSystem::SimulationSpace::Local
                        ? particles->transform().InverseTransformPoint(position)
                        : position;
  particles->Emit(params, numParticles);
}

void Projectile::Deactivate() {
  isFired = false;
  lastParticleTime = 0.0f;
  if (engine::Rigidbody2D* body = rigid.get()) {
    body->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
    body->SetVelocity({});
  }
  if (engine::Collider2D* c = collide.get()) c->SetEnabled(false);
  if (engine::ParticleSystem* trail = ambientParticles.get()) trail->Stop();
  SetEnabled(false);
  gameObject().SetActive(false);
  if (isPooled) return;
  // Nobody will fire it again: it goes, and its burst goes once its particles are done.
  if (engine::ParticleSystem* particles = destroyParticlesInstance.get()) {
    particles->stopAction = engine::ParticleSystem::StopAction::Destroy;
    // With the reference cleared, OnDestroy no longer finds the particle system and cannot cut the
    // burst short.
    destroyParticlesInstance = nullptr;
  }
  engine::World::Destroy(&gameObject());
}
