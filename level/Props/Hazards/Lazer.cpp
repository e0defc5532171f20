/*
 * Runs a laser through three states held in activated, warmupTimer and isDeadly: idle, warming up
 * and firing. Awake gathers the parts and subscribes to the room's events; entering the room or
 * being enabled activates the laser, and leaving the room or being disabled returns it to idle.
 * While active, Update casts the beam every frame, harmless during the warm-up and deadly
 * afterwards. Firing has no time limit of its own and lasts until deactivate.
 */
#include "level/Props/Hazards/Lazer.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"
#include "level/Triggers/RoomActivator.h"

ENGINE_REGISTER_COMPONENT(Lazer);

void Lazer::Fields(engine::FieldIO& io) {
  io.Field("warmupTime", warmupTime);
  io.Field("maxDistance", maxDistance);
  io.Field("collideMask", collideMask);
  io.Field("endPoint", endPoint);
  io.Field("chargeGradient", chargeGradient);
  io.Field("warmupGradient", warmupGradient);
  io.Field("fireGradient", fireGradient);
  io.Field("warmupParticles", warmupParticles);
  io.Field("warmupSound", warmupSound);
  io.Field("fireSound", fireSound);
  io.Field("loopSound", loopSound);
}

void Lazer::Awake() {
  line = GetComponent<engine::LineRenderer>();
  rigid = GetComponent<engine::Rigidbody2D>();
  RoomActivator* rooms = GetComponent<RoomActivator>();
  engine::GameObject* end = endPoint.get();
  engine::Renderer* glow = chargeGradient.get();
  // Lacking one of these leaves setUp_ false, which makes activate and deactivate do nothing, so
  // the laser stays idle.
  if (!line || !rooms || !end || !glow) {
    engine::Log::Error(std::string("Lazer cannot be set up: it has no ") +
                           (!line ? "line renderer" : !rooms ? "RoomActivator" : !end ? "endPoint" : "chargeGradient") +
                           "; it never fires",
                       this);
    return;
  }
  setUp_ = true;
  engine::LineRenderer& beam = *line;
  beam.SetPositionCount(2);
  // Point 0 stays one unit below the emitter, matching where castBeam starts its ray; point 1 is
  // moved by each cast.
  beam.SetPosition(0, {0.0f, -1.0f, 0.0f});
  beam.startWidth = fireWidth;
  beam.endWidth = fireWidth;
  // Read before deactivate can flatten the glow, because this is the scale the warm-up grows back
  // to.
  gradientStartScale = glow->transform().localScale();
  endParticles = end->GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* particles = endParticles.get()) particles->Stop();
  endPointRigid = end->GetComponent<engine::Rigidbody2D>();

  // The handlers hold a weak reference, so a room event that arrives after the laser is gone does
  // nothing.
  engine::Ref<Lazer> me(this);
  rooms->RoomEntered.Subscribe([me] {
    if (Lazer* lazer = me.get()) lazer->activate();
  });
  rooms->RoomExited.Subscribe([me] {
    if (Lazer* lazer = me.get()) lazer->deactivate();
  });
  if (!warmupSound.empty()) {
    warmupSoundInstance = engine::Audio::CreateInstance(warmupSound);
    if (warmupSoundInstance.IsValid()) warmupSoundInstance.AttachTo(gameObject());
  }
  if (!loopSound.empty()) {
    loopSoundInstance = engine::Audio::CreateInstance(loopSound);
    if (loopSoundInstance.IsValid()) loopSoundInstance.AttachTo(*end);
  }
}

void Lazer::OnEnable() { activate(); }

void Lazer::OnDisable() { deactivate(); }

void Lazer::activate() {
  // Calling this again while already active changes nothing: the timer and the firing state are
  // left alone.
  if (setUp_ && isActiveAndEnabled()) activated = true;
}

// Clears the whole cycle, so the next activation begins with a full warm-up instead of resuming.
void Lazer::deactivate() {
  if (!setUp_) return;
  if (engine::ParticleSystem* particles = endParticles.get()) particles->Stop();
  if (engine::LineRenderer* beam = line.get()) beam->SetEnabled(false);
  activated = false;
  isDeadly = false;
  warmupTimer = 0.0f;
  warmupLook_ = false;
  setGlowScale({gradientStartScale.x, 0.0f, 0.0f});
  if (warmupSoundInstance.IsValid()) warmupSoundInstance.Stop(engine::StopMode::AllowFadeOut);
  if (loopSoundInstance.IsValid()) loopSoundInstance.Stop(engine::StopMode::AllowFadeOut);
}

void Lazer::Update() {
  if (!activated) return;
  // startFiring sets isDeadly at the end of an update, so the first killing cast comes one Update
  // later.
  if (isDeadly) {
    castBeam(true);
    return;
  }
  warmupTimer += engine::Time::deltaTime();
  // Cast before warmupStep shows the beam, so its far end is already in place when it appears.
  castBeam(false);
  // warmupTimer only grows from 0, so this branch never runs for a warm-up of 0 s or less.
  if (warmupTimer < warmupTime) {
    warmupStep(std::clamp(warmupTimer / warmupTime, 0.0f, 1.0f));
  } else {
    startFiring();
  }
}

void Lazer::castBeam(bool kill) {
  engine::LineRenderer* beam = line.get();
  engine::GameObject* end = endPoint.get();
  if (!beam || !end) return;
  const engine::Vector3 at = transform().position();
  const engine::Vector2 down = -transform().up();
  const engine::Vector2 origin = engine::Vector2{at.x, at.y} + down;
  raycastHit = engine::Physics2D::Raycast(origin, down, maxDistance, static_cast<std::uint32_t>(collideMask));
  float depth = maxDistance;
  if (raycastHit) {
    // The 1.0 restores the unit skipped at the origin, and half the beam's width sinks the end
    // into the target: a hit at distance 4 gives 4 + 1 + 0.15 = 5.15.
    depth = raycastHit.distance + 1.0f + fireWidth / 2.0f;
    engine::GameObject& struck = raycastHit.collider->gameObject();
    // The cast reports just the first collider struck, so anything in collideMask that stands in
    // front shields the hero.
    if (kill && struck.CompareTag(Constants::PLAYER_TAG)) {
      if (Health* health = struck.GetComponent<Health>())
        KillOnEnterTrigger::KillWithHazard(*health, std::string(Constants::HAZARD_LASERS));
    }
  }
  const engine::Vector3 local{0.0f, -depth, 0.0f};
  end->transform().SetLocalPosition(local);
  beam->SetPosition(1, local);
}

void Lazer::warmupStep(float p) {
  engine::LineRenderer& beam = *line;
  // Narrows towards nothing as the glow grows: at p = 0.25 the beam is 0.75 wide and the glow a
  // quarter of its height.
  beam.startWidth = warmupWidth * (1.0f - p);
  beam.endWidth = beam.startWidth;
  // Colours change only at the turns of the cycle: copying a gradient every frame would allocate.
  if (!warmupLook_) {
    beam.colorGradient = warmupGradient;
    warmupLook_ = true;
  }
  beam.SetEnabled(true);
  // The isPlaying check keeps the particles and the sound from being started afresh on every
  // frame.
  if (engine::ParticleSystem* particles = warmupParticles.get(); particles && !particles->isPlaying()) {
    particles->Play();
    if (warmupSoundInstance.IsValid()) {
      warmupSoundInstance.AttachTo(gameObject());
      warmupSoundInstance.Start();
    }
  }
  // The glow grows from nothing to its authored height over the warm-up.
  setGlowScale({gradientStartScale.x, gradientStartScale.y * p, 0.0f});
}

void Lazer::startFiring() {
  setGlowScale(gradientStartScale);
  if (engine::ParticleSystem* particles = endParticles.get()) particles->Play();
  if (warmupSoundInstance.IsValid()) warmupSoundInstance.Stop(engine::StopMode::AllowFadeOut);
  if (!fireSound.empty()) engine::Audio::PlayOneShotAttached(fireSound, gameObject());
  if (loopSoundInstance.IsValid()) {
    if (engine::GameObject* end = endPoint.get()) loopSoundInstance.AttachTo(*end);
    loopSoundInstance.Start();
  }
  engine::LineRenderer& beam = *line;
  beam.startWidth = fireWidth;
  beam.endWidth = fireWidth;
  beam.colorGradient = fireGradient;
  // Cleared so that a later warm-up puts its own gradient back over fireGradient.
  warmupLook_ = false;
  beam.SetEnabled(true);
  isDeadly = true;
}

void Lazer::setGlowScale(engine::Vector3 scale) {
  if (engine::Renderer* glow = chargeGradient.get()) glow->transform().SetLocalScale(scale);
}

void Lazer::OnDestroy() {
  // Stopped with a fade and then released: Awake created these instances, and this component has
  // to give them back.
  if (warmupSoundInstance.IsValid()) {
    warmupSoundInstance.Stop(engine::StopMode::AllowFadeOut);
    warmupSoundInstance.Release();
  }
  if (loopSoundInstance.IsValid()) {
    loopSoundInstance.Stop(engine::StopMode::AllowFadeOut);
    loopSoundInstance.Release();
  }
}
