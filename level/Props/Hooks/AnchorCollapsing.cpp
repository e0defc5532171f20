/*
 * Adds a break and regrow cycle to the plain anchor. A successful attach starts a shake whose
 * completion calls explode; a normal detach launches the hero and calls it directly. From then on
 * isDestroyed makes the hook type Break, while Update counts towards regenerateTime and regenerate
 * clears the flag.
 */
#include "level/Props/Hooks/AnchorCollapsing.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "foundation/Util/Constants.h"

ENGINE_REGISTER_COMPONENT_DERIVED(AnchorCollapsing, Anchor);

namespace {

// A null renderer and one that has no tweenable color both give null, so callers need a single
// test.
engine::ColorTarget* colorOf(engine::Renderer* renderer) { return dynamic_cast<engine::ColorTarget*>(renderer); }

}  // namespace

void AnchorCollapsing::Fields(engine::FieldIO& io) {
  Anchor::Fields(io);
  io.Field("timeToBreak", timeToBreak);
  io.Field("regenerateTime", regenerateTime);
  io.Field("collapseParticles", collapseParticles);
  io.Field("destroyParticles", destroyParticles);
  io.Field("collapseSound", collapseSound);
  io.Field("destroySound", destroySound);
}

void AnchorCollapsing::Awake() {
  Anchor::Awake();
  anchorSprite = GetComponent<engine::Renderer>();
}

WhipHookType AnchorCollapsing::GetWhipHookType() {
  // The base check knows only the 0.15 s reuse lock, which ends long before the default 3 s regrow
  // time, so the broken state has to be tested here.
  return isDestroyed ? WhipHookType::Break : Anchor::GetWhipHookType();
}

void AnchorCollapsing::AttachWhip(Hero& hero) {
  Anchor::AttachWhip(hero);
  if (!whipAttached()) return;  // broken or locked: the hook did not take hold
  if (!collapseSound.empty()) engine::Audio::PlayOneShotAttached(collapseSound, gameObject());
  if (engine::ParticleSystem* particles = collapseParticles.get()) particles->Play();
  // The anchor can be hooked while it is still scaling up; finishing that tween first lets the
  // shake start from full size.
  engine::Tweens::Kill(transform(), true);
  engine::Ref<AnchorCollapsing> self(this);
  // The shake doubles as the break timer: it lasts timeToBreak, and its completion breaks the
  // anchor.
  engine::Tweens::ShakePosition(transform(), timeToBreak, {shakeStrength, shakeStrength, 0.0f}, shakeVibrato,
                                shakeRandomness, false)
      .SetOwner(gameObject())
      .OnComplete([self] {
        if (AnchorCollapsing* anchor = self.get()) anchor->explode();
      });
}

void AnchorCollapsing::DetachWhip(Hero& hero) {
  // The launch must come first: explode ends in a reset that clears the pull vector and the held
  // flag from which the exit velocity is worked out.
  Anchor::DetachWhip(hero);
  explode();
}

void AnchorCollapsing::explode() {
  if (isDestroyed) return;
  // Set before the shake is completed below, so that if its callback runs then, the nested explode
  // returns at once.
  isDestroyed = true;
  // A shake cut short ends back at rest, so the anchor does not wander from break to break.
  engine::Tweens::Kill(transform(), true);
  if (engine::Renderer* sprite = anchorSprite.get()) sprite->SetEnabled(false);
  if (engine::ParticleSystem* particles = collapseParticles.get()) particles->Stop();
  if (engine::ParticleSystem* particles = destroyParticles.get()) particles->Play();
  collapseTimer = 0.0f;
  // A hero still hanging drops without a launch.
  ForceDetach();
  if (!destroySound.empty()) engine::Audio::PlayOneShotAttached(destroySound, gameObject());
}

void AnchorCollapsing::Update() {
  // Exactly -1 means the anchor stays broken; other values are compared with the time since the
  // break.
  if (!isDestroyed || regenerateTime == -1.0f) return;
  collapseTimer += engine::Time::deltaTime();
  if (collapseTimer >= regenerateTime) regenerate();
}

void AnchorCollapsing::regenerate() {
  gameObject().SetLayer(Constants::WHIPPABLE_LAYER);
  isDestroyed = false;
  if (engine::Renderer* sprite = anchorSprite.get()) sprite->SetEnabled(true);
  PlayRegrow(anchorSprite.get(), gameObject());
}

void AnchorCollapsing::PlayRegrow(engine::Renderer* look, engine::GameObject& anchor) {
  if (engine::ColorTarget* color = colorOf(look)) {
    engine::Tweens::Kill(*color);
    engine::Color c = color->GetTweenColor();
    // Only alpha is cleared, so the fade brings back the renderer's own tint.
    c.a = 0.0f;
    color->SetTweenColor(c);
    engine::Tweens::Fade(*color, 1.0f, regrowFadeTime).SetOwner(anchor);
  }
  engine::Transform& t = anchor.transform();
  engine::Tweens::Kill(t);
  t.SetLocalScale(engine::Vector3::zero());
  engine::Tweens::Scale(t, engine::Vector3::one(), regrowScaleTime).SetEase(engine::Ease::OutBack).SetOwner(anchor);
}

void AnchorCollapsing::StopRegrow(engine::Renderer* look, engine::GameObject& anchor) {
  if (engine::ColorTarget* color = colorOf(look)) engine::Tweens::Kill(*color);
  engine::Tweens::Kill(anchor.transform());
}

void AnchorCollapsing::OnDestroy() { StopRegrow(anchorSprite.get(), gameObject()); }
