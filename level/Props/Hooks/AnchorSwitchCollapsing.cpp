/*
 * Takes an anchor through a cycle of hooked, falling, broken and restored. AttachWhip() starts a
 * shake whose end calls fall(), which turns the trigger into a solid, dynamic body. A hit on a
 * chosen layer, a release or a grounded hero leads to explode(), which hides the anchor and starts
 * the timer that Update() runs up to regenerate(). The isDestroyed flag marks the broken phase,
 * and eventFired keeps OnCollapsed to one call per cycle.
 */
#include "level/Props/Hooks/AnchorSwitchCollapsing.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "foundation/Util/Constants.h"
#include "foundation/Util/LayerMaskExtensions.h"
#include "hero/Hero.h"
#include "level/Props/Hooks/AnchorCollapsing.h"

ENGINE_REGISTER_COMPONENT_DERIVED(AnchorSwitchCollapsing, Anchor);

void AnchorSwitchCollapsing::Fields(engine::FieldIO& io) {
  Anchor::Fields(io);
  io.Field("OnCollapsed", OnCollapsed);
  io.Field("timeToBreak", timeToBreak);
  io.Field("regenerateTime", regenerateTime);
  io.Field("destroyOnCollideWith", destroyOnCollideWith);
  io.Field("bgSprite", bgSprite);
  io.Field("collapseParticles", collapseParticles);
  io.Field("destroyParticles", destroyParticles);
  io.Field("attachSound", attachSound);
  io.Field("fallSound", fallSound);
  io.Field("destroySound", destroySound);
}

void AnchorSwitchCollapsing::Awake() {
  Anchor::Awake();
  anchorSprite = GetComponent<engine::Renderer>();
  col = GetComponent<engine::CircleCollider2D>();
  rigid = GetComponent<engine::Rigidbody2D>();
  if (!col || !rigid) {
    engine::Log::Error("Collapsing switch anchor needs its own 2D body and circle collider", this);
  }
  if (engine::CircleCollider2D* c = col.get()) c->isTrigger = true;
  if (engine::Rigidbody2D* body = rigid.get()) body->SetGravityScale(gravityScale);
  engine::Transform* parent = transform().parent();
  startingParent = parent ? &parent->gameObject() : nullptr;
  // Kept in the parent's space, so regenerate() finds the right spot even if the parent has moved
  // meanwhile.
  startingPos = transform().localPosition().xy();
}

WhipHookType AnchorSwitchCollapsing::GetWhipHookType() {
  return isDestroyed ? WhipHookType::Break : Anchor::GetWhipHookType();
}

void AnchorSwitchCollapsing::AttachWhip(Hero& hero) {
  Anchor::AttachWhip(hero);
  if (!whipAttached()) return;  // broken or locked: the hook did not take hold
  if (!attachSound.empty()) engine::Audio::PlayOneShotAttached(attachSound, gameObject());
  if (engine::ParticleSystem* particles = collapseParticles.get()) particles->Play();
  engine::Tweens::Kill(transform(), true);
  engine::Ref<AnchorSwitchCollapsing> self(this);
  const float strength = AnchorCollapsing::shakeStrength;
  // The shake doubles as the fuse: it lasts timeToBreak, and its completion calls fall(). The
  // callback goes through a Ref and does nothing once that is null.
  engine::Tweens::ShakePosition(transform(), timeToBreak, {strength, strength, 0.0f}, AnchorCollapsing::shakeVibrato,
                                AnchorCollapsing::shakeRandomness, false)
      .SetOwner(gameObject())
      .OnComplete([self] {
        if (AnchorSwitchCollapsing* anchor = self.get()) anchor->fall();
      });
}

void AnchorSwitchCollapsing::fall() {
  // An explosion during the shake has already ended this cycle, so a late callback must not set a
  // broken anchor falling.
  if (isDestroyed) return;
  gameObject().SetLayer(fallingLayer);
  if (engine::CircleCollider2D* c = col.get()) c->isTrigger = false;
  if (engine::Rigidbody2D* body = rigid.get()) body->SetBodyType(engine::Rigidbody2D::BodyType::Dynamic);
  engine::Transform* parent = startingParent ? &startingParent->transform() : nullptr;
  // As a child of the anchor the plate would drop with it, so it moves up to the anchor's old
  // parent. The anchor itself goes to the root, where a moving parent no longer carries it.
  if (engine::Renderer* plate = bgSprite.get()) plate->transform().SetParent(parent, true);
  transform().SetParent(nullptr, true);
  if (!fallSound.empty()) engine::Audio::PlayOneShotAttached(fallSound, gameObject());
  sendCollapsed();
}

void AnchorSwitchCollapsing::sendCollapsed() {
  // Both fall() and explode() come here and the first one sends the event, so an anchor released
  // while still shaking signals from explode().
  if (eventFired) return;
  eventFired = true;
  OnCollapsed.Invoke(true);
}

void AnchorSwitchCollapsing::UpdateWhip(Hero& hero) {
  Anchor::UpdateWhip(hero);
  if (heldAtAnchor && hero.IsGrounded()) explode();
}

void AnchorSwitchCollapsing::DetachWhip(Hero& hero) {
  Anchor::DetachWhip(hero);
  explode();
}

void AnchorSwitchCollapsing::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (isDestroyed || !collision.collider) return;
  if (LayerMaskExtensions::IncludesLayer(destroyOnCollideWith, collision.collider->layer())) explode();
}

void AnchorSwitchCollapsing::explode() {
  if (isDestroyed) return;
  // Set before the tween is killed and the whip detached: should either call back into this class,
  // fall() and explode() return at once on this flag.
  isDestroyed = true;
  engine::Tweens::Kill(transform(), true);
  if (engine::Renderer* sprite = anchorSprite.get()) sprite->SetEnabled(false);
  if (engine::ParticleSystem* particles = collapseParticles.get()) particles->Stop();
  if (engine::ParticleSystem* particles = destroyParticles.get()) particles->Play();
  collapseTimer = 0.0f;
  // The broken ball takes no part in physics: hidden, it would still block and roll about.
  if (engine::Rigidbody2D* body = rigid.get()) body->SetSimulated(false);
  ForceDetach();
  if (!destroySound.empty()) engine::Audio::PlayOneShotAttached(destroySound, gameObject());
  sendCollapsed();
}

void AnchorSwitchCollapsing::Update() {
  // Exactly -1 turns regrowth off. With regenerateTime at 3 and frames of 0.5 s, the sixth
  // Update() after the explosion brings the anchor back.
  if (!isDestroyed || regenerateTime == -1.0f) return;
  collapseTimer += engine::Time::deltaTime();
  if (collapseTimer >= regenerateTime) regenerate();
}

void AnchorSwitchCollapsing::regenerate() {
  if (engine::Rigidbody2D* body = rigid.get()) {
    body->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
    // A kinematic body still moves at whatever velocity it has, so the rest of the fall is cleared
    // before simulation resumes.
    body->SetVelocity({});
    body->SetAngularVelocity(0.0f);
    body->SetSimulated(true);
  }
  if (engine::CircleCollider2D* c = col.get()) c->isTrigger = true;
  engine::Transform* parent = startingParent ? &startingParent->transform() : nullptr;
  // The parent comes first because the position and rotation set next are local to it.
  transform().SetParent(parent, false);
  transform().SetLocalPosition({startingPos.x, startingPos.y, 0.0f});
  transform().SetLocalRotation(0.0f);
  if (engine::Rigidbody2D* body = rigid.get()) {
    // The body takes a world pose, so it is read back from the transform once the local values are
    // in place.
    const engine::Vector3 at = transform().position();
    body->SetPose({at.x, at.y}, transform().rotation());
  }
  if (engine::Renderer* plate = bgSprite.get()) {
    plate->transform().SetParent(&transform(), false);
    plate->transform().SetLocalPosition(engine::Vector3::zero());
    plate->transform().SetLocalRotation(0.0f);
  }
  gameObject().SetLayer(Constants::WHIPPABLE_LAYER);
  isDestroyed = false;
  if (engine::Renderer* sprite = anchorSprite.get()) sprite->SetEnabled(true);
  // Lets the next cycle send OnCollapsed again.
  eventFired = false;
  AnchorCollapsing::PlayRegrow(anchorSprite.get(), gameObject());
}

void AnchorSwitchCollapsing::OnDestroy() { AnchorCollapsing::StopRegrow(anchorSprite.get(), gameObject()); }
