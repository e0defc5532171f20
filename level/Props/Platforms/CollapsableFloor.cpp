/*
 * Runs a floor through cracking, breaking and growing back. OnTriggerStay2D() or a neighbour in
 * the chain calls Crack(), which schedules Break(), which in turn schedules reset(). The didCrack
 * flag is set from the crack until the reset and keeps a second crack from starting in between.
 * Awake() picks the one renderer and the one solid collider that these steps switch off and on,
 * and fits the art, debris and boxes to the length.
 */
#include "level/Props/Platforms/CollapsableFloor.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "foundation/Util/Constants.h"
#include "hero/PhysicsObject.h"
#include "level/Props/Platforms/PlatformSizing.h"

ENGINE_REGISTER_COMPONENT(CollapsableFloor);

namespace {
constexpr const char* k_Break = "Break";
constexpr const char* k_Reset = "reset";
}  // namespace

void CollapsableFloor::Fields(engine::FieldIO& io) {
  io.Field("length", length);
  io.Field("timeToBreak", timeToBreak);
  io.Field("regenerateTime", regenerateTime);
  io.Field("chainCollapsableFloor", chainCollapsableFloor);
  io.Field("crackedPlatform", crackedPlatform);
  io.Field("crackSound", crackSound);
  io.Field("breakSound", breakSound);
  io.Field("breakParticles", breakParticles);
}

void CollapsableFloor::Awake() {
  if (length < k_MinLength) length = k_MinLength;
  renderers_.clear();
  gameObject().GetComponentsInChildren<engine::Renderer>(renderers_, true);
  // The floor's own art, not its debris.
  for (engine::Renderer* r : renderers_) {
    // Particle systems are renderers too, so they are skipped by type; the first other renderer
    // becomes the art that shakes, hides and regrows.
    if (!dynamic_cast<engine::ParticleSystem*>(r)) {
      sprite_ = r;
      break;
    }
  }
  for (const auto& c : gameObject().components()) {
    auto* collider = dynamic_cast<engine::Collider2D*>(c.get());
    // Only a solid collider will do: it is what Break() disables, while the trigger that senses
    // the hero stays on.
    if (collider && !collider->isTrigger) {
      collider_ = collider;
      break;
    }
  }
  // Remembered before Crack() swaps the image, so that reset() can put it back.
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(sprite_.get())) fullPlatform = sprite->sprite;
  size();
}

void CollapsableFloor::size() {
  if (engine::ParticleSystem* debris = breakParticles.get()) {
    debris->shapeSize.x = length * 0.5f;
    if (auto* colored = dynamic_cast<engine::ColorTarget*>(sprite_.get())) debris->startColor = colored->GetTweenColor();
  }
  for (engine::Renderer* r : renderers_) {
    // The art is drawn 0.4 wider than the boxes: a length of 6 gives art of 6.4 over colliders of
    // 6.
    if (!dynamic_cast<engine::ParticleSystem*>(r)) PlatformSizing::SetWidth(*r, length + 0.4f);
  }
  std::vector<engine::BoxCollider2D*> boxes;
  gameObject().GetComponentsInChildren<engine::BoxCollider2D>(boxes, true);
  for (engine::BoxCollider2D* box : boxes) PlatformSizing::SetWidth(*box, length);
  renderers_.clear();  // only for the sizing at creation
}

void CollapsableFloor::OnTriggerStay2D(engine::Collider2D& other) {
  if (didCrack || !other.CompareTag(Constants::PLAYER_TAG)) return;
  PhysicsObject* body = other.gameObject().GetComponent<PhysicsObject>();
  // Checked for as long as the hero stays in the trigger, so passing through in mid-air does
  // nothing, but landing there later still cracks the floor.
  if (!body || !body->IsGrounded()) return;
  Crack();
}

void CollapsableFloor::Crack() {
  didCrack = true;
  showSprite(crackedPlatform);
  if (!crackSound.empty()) engine::Audio::PlayOneShotAttached(crackSound, gameObject());
  if (engine::Renderer* art = sprite_.get()) {
    engine::Tweens::ShakePosition(art->transform(), timeToBreak, {0.3f, 0.3f, 0.3f}, 12, 90.0f, false)
        .SetOwner(gameObject());
  }
  // The delay equals the length of the shake above, so the floor breaks as the shaking ends.
  Invoke(k_Break, timeToBreak, [this] { Break(); });
}

void CollapsableFloor::Break() {
  if (!didCrack) return;
  if (engine::Renderer* art = sprite_.get()) art->SetEnabled(false);
  if (engine::ParticleSystem* debris = breakParticles.get()) debris->Play();
  if (engine::Collider2D* solid = collider_.get()) solid->SetEnabled(false);
  if (!breakSound.empty()) engine::Audio::PlayOneShotAttached(breakSound, gameObject());
  Invoke(k_Reset, regenerateTime, [this] { reset(); });
  if (CollapsableFloor* next = chainCollapsableFloor.get()) {
    // The next floor only cracks now and waits out its own timeToBreak. With 1 s each, a third
    // floor in the chain breaks 3 s after the first one cracks.
    if (!next->didCrack) next->Crack();
  }
}

void CollapsableFloor::reset() {
  showSprite(fullPlatform);
  if (engine::Collider2D* solid = collider_.get()) solid->SetEnabled(true);
  didCrack = false;
  engine::Renderer* art = sprite_.get();
  if (!art) return;
  art->SetEnabled(true);
  engine::Transform& t = art->transform();
  // A tween still running on the art would fight the regrowth over the same transform, so it ends
  // before the scale is set to zero.
  engine::Tweens::Kill(t);
  t.SetLocalScale({0.0f, 0.0f, 1.0f});
  engine::Tweens::Scale(t, 1.0f, 0.4f).SetEase(engine::Ease::OutBack).SetOwner(gameObject());
  if (auto* colored = dynamic_cast<engine::ColorTarget*>(art)) {
    engine::Color c = colored->GetTweenColor();
    c.a = 0.0f;
    colored->SetTweenColor(c);
    engine::Tweens::Fade(*colored, 1.0f, 0.3f).SetOwner(gameObject());
  }
}

void CollapsableFloor::showSprite(const engine::Sprite& image) {
  auto* sprite = dynamic_cast<engine::SpriteRenderer*>(sprite_.get());
  // An empty image leaves the current one showing, so a floor without cracked art keeps its normal
  // look.
  if (sprite && !image.empty()) sprite->sprite = image;
}

void CollapsableFloor::OnDestroy() {
  engine::Renderer* art = sprite_.get();
  if (!art) return;
  engine::Tweens::Kill(art->transform());
  // The fade runs on the colour and not on the transform, so it needs a kill of its own.
  if (auto* colored = dynamic_cast<engine::ColorTarget*>(art)) engine::Tweens::Kill(*colored);
}
