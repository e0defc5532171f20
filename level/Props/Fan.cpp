/*
 * Drives a fan as one unit: blades, box collider, particles, looping sound and attached winds are
 * switched together by setFanOn. The component's enable and disable callbacks and the named scene
 * operations all end there, while direction is tracked separately in reverseFan. Awake must have
 * found the parts first; a part that is absent is skipped.
 */
#include "level/Props/Fan.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"
#include "level/Triggers/WindArea.h"

ENGINE_REGISTER_COMPONENT(Fan);

void Fan::Fields(engine::FieldIO& io) {
  io.Field("startEnabled", startEnabled);
  io.Field("startReversed", startReversed);
  io.Field("attachedWind", attachedWind);
  io.Field("fanSound", fanSound);
  io.Field("fanReverseSound", fanReverseSound);
}

void Fan::RegisterOperations(engine::OperationTable<Fan>& ops) {
  ops.Add<bool>("SetFanSlow", &Fan::SetFanSlow);
  ops.Add<bool>("SetFanFast", &Fan::SetFanFast);
  ops.Add<bool>("SetFanReverse", &Fan::SetFanReverse);
}

void Fan::Awake() {
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box_ = box;
  if (auto* p = GetComponentInChildren<engine::ParticleSystem>(true)) particles_ = p;
  if (auto* k = GetComponentInChildren<KillOnEnterTrigger>(true)) blades_ = k;
  if (!fanSound.empty()) {
    sound_ = engine::Audio::CreateInstance(fanSound);
    // The sound follows the fan's object. An empty event name leaves the instance invalid, which
    // the later validity checks rely on.
    if (sound_.IsValid()) sound_.AttachTo(gameObject());
  }
}

void Fan::Start() {
  if (startReversed) {
    reverseFan = true;
    for (const auto& wind : attachedWind) {
      // Reversal is a flip rather than a set direction, so it happens once here and reverseFan
      // records it for later comparisons.
      if (WindArea* w = wind.get()) w->ReverseWindDirection();
    }
  }
  if (!startEnabled) {
    SetEnabled(false);
  } else if (sound_.IsValid()) {
    sound_.Start();
  }
}

void Fan::OnEnable() { setFanOn(true); }
void Fan::OnDisable() { setFanOn(false); }

void Fan::setFanOn(bool on) {
  slowFan = !on;
  if (KillOnEnterTrigger* blades = blades_.get()) blades->SetEnabled(on);
  if (engine::BoxCollider2D* box = box_.get()) box->SetEnabled(on);
  if (engine::ParticleSystem* p = particles_.get()) {
    if (on) {
      p->Play();
    } else {
      p->Stop();
    }
  }
  if (sound_.IsValid()) {
    if (on) {
      sound_.Start();
    } else {
      sound_.Stop(engine::StopMode::AllowFadeOut);
    }
  }
  for (const auto& wind : attachedWind) {
    if (WindArea* w = wind.get()) w->SetEnabled(on);
  }
}

// Acts in both directions: true turns the fan off, false turns it fully on. The component's own
// enabled state is not changed.
void Fan::SetFanSlow(bool slow) { setFanOn(!slow); }

// Unlike SetFanSlow, false is ignored here, so a fan already running keeps running.
void Fan::SetFanFast(bool fast) {
  if (fast) setFanOn(true);
}

void Fan::SetFanReverse(bool reverse) {
  // The winds flip only when the requested sense differs from the current one; repeating the same
  // request would otherwise turn them back. The sound plays either way.
  if (reverse != reverseFan) {
    for (const auto& wind : attachedWind) {
      if (WindArea* w = wind.get()) w->ReverseWindDirection();
    }
  }
  reverseFan = reverse;
  if (!fanReverseSound.empty()) engine::Audio::PlayOneShotAttached(fanReverseSound, gameObject());
}

void Fan::OnDestroy() {
  if (!sound_.IsValid()) return;
  // Stopped with a fade before the handle is given up, since a released instance can no longer be
  // controlled from here.
  sound_.Stop(engine::StopMode::AllowFadeOut);
  sound_.Release();
}
