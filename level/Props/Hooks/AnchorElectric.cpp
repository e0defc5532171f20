/*
 * Switches an anchor between resting and live on the signals of an EventTimer. Awake collects the
 * components, puts everything at rest and builds one paused sequence: the warm-up, then electrify.
 * Timer on restarts that sequence and timer off calls turnOff, which undoes what electrify did.
 * The enabled state of HurtToTouch is the only record of being live.
 */
#include "level/Props/Hooks/AnchorElectric.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "foundation/Util/Constants.h"
#include "level/Props/Hazards/HurtToTouch.h"
#include "level/Props/Switches/EventTimer.h"

ENGINE_REGISTER_COMPONENT_DERIVED(AnchorElectric, Anchor);

namespace {

engine::ColorTarget* colorOf(engine::Renderer* renderer) { return dynamic_cast<engine::ColorTarget*>(renderer); }

}  // namespace

void AnchorElectric::Fields(engine::FieldIO& io) {
  Anchor::Fields(io);
  io.Field("warmupTime", warmupTime);
  io.Field("electricParticles", electricParticles);
  io.Field("anchorRenderer", anchorRenderer);
  io.Field("warmupSprite", warmupSprite);
  io.Field("electricSprite", electricSprite);
  io.Field("electricLoopSound", electricLoopSound);
}

void AnchorElectric::Awake() {
  Anchor::Awake();
  rigid = GetComponent<engine::Rigidbody2D>();
  eventTimer = GetComponent<EventTimer>();
  killOnTouch = GetComponent<HurtToTouch>();
  // Missing components are logged but do not stop the setup. Without the timer nothing in this
  // class starts the warm-up; without HurtToTouch the looks and sound still change, but isLive
  // stays false.
  if (!eventTimer) engine::Log::Error("Electric anchor needs an EventTimer on its own object", this);
  if (!killOnTouch) engine::Log::Error("Electric anchor needs a HurtToTouch on its own object", this);
  if (EventTimer* timer = eventTimer.get()) {
    engine::Ref<AnchorElectric> self(this);
    timerListener_ = timer->switchTriggered.AddListener([self](bool on) {
      if (AnchorElectric* anchor = self.get()) anchor->onTimer(on);
    });
  }
  // Must be read before turnOff, which writes this value back to the renderer.
  originalSprite = anchorRenderer ? anchorRenderer->enabled() : true;
  if (!electricLoopSound.empty()) {
    loopSoundInstance = engine::Audio::CreateInstance(electricLoopSound);
    loopSoundInstance.AttachTo(gameObject());
  }
  turnOff();
  // warmupTime is built into the sequence here, so changing the field later does not alter the
  // warm-up.
  electricSeq = engine::Tweens::NewSequence();
  if (engine::ColorTarget* glow = colorOf(warmupSprite.get())) {
    electricSeq.Append(engine::Tweens::Fade(*glow, 1.0f, warmupTime).SetEase(engine::Ease::InSine));
  } else {
    // With no glow to fade, an empty interval of the same length keeps the delay before going
    // live.
    electricSeq.AppendInterval(warmupTime);
  }
  engine::Ref<AnchorElectric> self(this);
  electricSeq.AppendCallback([self] {
    if (AnchorElectric* anchor = self.get()) anchor->electrify();
  });
  // The sequence has to outlive its first run, because every later timer signal restarts this same
  // one.
  electricSeq.SetAutoKill(false).SetOwner(gameObject());
  electricSeq.Pause();
}

void AnchorElectric::onTimer(bool on) {
  if (on) {
    // Starts from the beginning, so a second signal during a warm-up makes it wait the full time
    // again.
    electricSeq.Restart();
  } else {
    turnOff();
  }
}

bool AnchorElectric::isLive() const {
  const HurtToTouch* hurt = killOnTouch.get();
  return hurt && hurt->enabled();
}

void AnchorElectric::electrify() {
  if (loopSoundInstance.IsValid()) {
    loopSoundInstance.AttachTo(gameObject());
    loopSoundInstance.Start();
  }
  if (engine::Renderer* live = electricSprite.get()) {
    live->SetEnabled(true);
    // The resting look is hidden only when a live one replaces it; otherwise the anchor would
    // vanish while live.
    if (engine::Renderer* resting = anchorRenderer.get()) resting->SetEnabled(false);
  }
  if (HurtToTouch* hurt = killOnTouch.get()) hurt->SetEnabled(true);
  if (engine::ParticleSystem* particles = electricParticles.get()) particles->Play();
}

void AnchorElectric::turnOff() {
  if (HurtToTouch* hurt = killOnTouch.get()) hurt->SetEnabled(false);
  if (engine::ParticleSystem* particles = electricParticles.get()) particles->Stop();
  if (engine::Renderer* live = electricSprite.get()) live->SetEnabled(false);
  if (engine::Renderer* resting = anchorRenderer.get()) resting->SetEnabled(originalSprite);
  if (engine::ColorTarget* glow = colorOf(warmupSprite.get())) glow->SetTweenColor(Constants::ColorClearWhite);
  if (loopSoundInstance.IsValid()) loopSoundInstance.Stop(engine::StopMode::AllowFadeOut);
}

void AnchorElectric::OnDestroy() {
  // The timer may already be gone; an id of 0 means no listener was added.
  if (EventTimer* timer = eventTimer.get(); timer && timerListener_ != 0) {
    timer->switchTriggered.RemoveListener(timerListener_);
  }
  timerListener_ = 0;
  // With auto-kill off, reaching its end does not remove the sequence, so it is killed here.
  electricSeq.Kill();
  if (loopSoundInstance.IsValid()) {
    loopSoundInstance.Stop(engine::StopMode::AllowFadeOut);
    loopSoundInstance.Release();
  }
}
