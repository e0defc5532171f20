/*
 * Arms a mine, plays a countdown and kills everything with health inside a circle. Awake records
 * the starting look, layer and top position, which ResetProximityMine restores each time the mine
 * is enabled, so Awake has to run first. A trigger entry or the ActivateProximityMine operation
 * starts one reusable tween sequence whose last step is the blast, while a collision can set the
 * blast off directly. Each blast ends in turnOff, which leaves the mine hidden and spent until the
 * next reset.
 */
#include "level/Props/Hazards/ProximityMine.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ColorTarget.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "foundation/Util/Constants.h"
#include "foundation/Util/LayerMaskExtensions.h"
#include "hero/Attributes/Health.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"

ENGINE_REGISTER_COMPONENT(ProximityMine);

namespace {
constexpr float k_TopRise = 1.33f;
// Not tied to countdownTime: with a countdown of 0.3 s this rise is the longest part, and the
// blast waits for it until 0.5 s.
constexpr float k_TopRiseSeconds = 0.5f;
constexpr float k_ShakeStrength = 0.33f;
constexpr int k_ShakeVibrato = 20;
constexpr float k_ShakeRandomness = 90.0f;
}  // namespace

void ProximityMine::Fields(engine::FieldIO& io) {
  io.Field("explodeRadius", explodeRadius);
  io.Field("countdownTime", countdownTime);
  io.Field("explodeOnCollide", explodeOnCollide);
  io.Field("explosionCenterOffset", explosionCenterOffset);
  io.Field("explodeSound", explodeSound);
  io.Field("countdownSound", countdownSound);
  io.Field("activateLayers", activateLayers);
  io.Field("explodeRadiusIndicator", explodeRadiusIndicator);
  io.Field("explodeParticlesTemplate", explodeParticlesTemplate);
  io.Field("activatedSprite", activatedSprite);
  io.Field("movingTop", movingTop);
  io.Field("collide", collide);
  io.Field("graphicsContainer", graphicsContainer);
}

void ProximityMine::RegisterOperations(engine::OperationTable<ProximityMine>& ops) {
  ops.Add("ActivateProximityMine", &ProximityMine::ActivateProximityMine);
  ops.Add("ResetProximityMine", &ProximityMine::ResetProximityMine);
}

std::string ProximityMine::HazardName() const {
  return std::string(movingTop ? Constants::HAZARD_PROX_MINE : Constants::HAZARD_SEA_MINE);
}

void ProximityMine::Awake() {
  if (engine::GameObject* graphics = graphicsContainer.get()) {
    sprite = graphics->GetComponentInChildren<engine::Renderer>(true);
    if (auto* drawn = dynamic_cast<engine::SpriteRenderer*>(sprite.get())) startingSprite = drawn->sprite;
  }
  // Unset, it is the mine's own collider.
  if (!collide) collide = GetComponent<engine::Collider2D>();
  // Kept because turnOff moves the mine to another layer and a reset has to bring it back.
  originalLayer = gameObject().layer();
  if (explodeParticlesTemplate.valid()) {
    // One effect is made up front and replayed for each blast; it is stopped right away so that it
    // does not play on creation.
    engine::GameObject* effect =
        engine::World::Instantiate(explodeParticlesTemplate, transform().position(), 0.0f, &gameObject());
    if (effect) {
      explodeParticles = effect->GetComponent<engine::ParticleSystem>();
      if (engine::ParticleSystem* particles = explodeParticles.get()) {
        particles->playOnAwake = false;
        particles->Stop(true);
      }
    }
  }
  if (engine::GameObject* top = movingTop.get()) startingTopPosition = top->transform().localPosition();
}

void ProximityMine::OnEnable() { ResetProximityMine(); }

void ProximityMine::OnDisable() { turnOff(); }

void ProximityMine::OnDestroy() {
  // Auto-kill is off for this sequence, so finishing does not end it and it has to be killed here.
  if (countDownSeq.IsActive()) countDownSeq.Kill();
}

void ProximityMine::ResetProximityMine() {
  // Rewound before anything else, so the values set below have the last word over what the tweens
  // restore.
  if (countDownSeq.IsActive()) countDownSeq.Rewind();
  if (engine::Renderer* look = sprite.get()) {
    if (auto* drawn = dynamic_cast<engine::SpriteRenderer*>(look)) drawn->sprite = startingSprite;
    look->SetEnabled(true);
  }
  if (engine::Renderer* indicator = explodeRadiusIndicator.get()) {
    setIndicatorAlpha(0.0f);
    indicator->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    indicator->SetEnabled(true);
  }
  if (engine::Collider2D* collider = collide.get()) collider->SetEnabled(true);
  gameObject().SetLayer(originalLayer);
  // The flag is cleared nowhere else, so a spent mine ignores triggers until it is reset.
  isActivated = false;
  if (engine::ParticleSystem* particles = explodeParticles.get()) particles->Stop();
  if (engine::GameObject* top = movingTop.get()) {
    top->transform().SetLocalPosition(startingTopPosition);
    top->SetActive(true);
  }
}

void ProximityMine::OnTriggerEnter2D(engine::Collider2D& other) {
  // A second visitor during the countdown is ignored; otherwise it would restart the sequence and
  // put the blast off.
  if (isActivated || !LayerMaskExtensions::IncludesLayer(activateLayers, other.layer())) return;
  ActivateProximityMine();
}

void ProximityMine::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!explodeOnCollide || !collision.collider) return;
  if (!LayerMaskExtensions::IncludesLayer(activateLayers, collision.collider->layer())) return;
  // Goes off at once, whether or not a countdown is running.
  explode();
}

// Does not check isActivated, so a call during the countdown starts it over from the beginning.
void ProximityMine::ActivateProximityMine() {
  isActivated = true;
  if (auto* drawn = dynamic_cast<engine::SpriteRenderer*>(sprite.get()); drawn && !activatedSprite.empty())
    drawn->sprite = activatedSprite;
  if (!countdownSound.empty()) engine::Audio::PlayOneShotAttached(countdownSound, gameObject());
  // Built on first use and then kept, so later changes to explodeRadius or countdownTime do not
  // reach the tweens.
  if (!countDownSeq.IsActive()) buildCountdown();
  countDownSeq.Restart();
}

void ProximityMine::buildCountdown() {
  countDownSeq = engine::Tweens::NewSequence();
  if (engine::GameObject* top = movingTop.get()) {
    countDownSeq.Insert(0.0f, engine::Tweens::LocalMoveY(top->transform(), k_TopRise, k_TopRiseSeconds)
                                  .SetEase(engine::Ease::OutElastic));
  }
  if (engine::Renderer* indicator = explodeRadiusIndicator.get()) {
    // Ends at half of explodeRadius, so a radius of 3 gives a scale of 1.5, while explode uses the
    // full 3 for its circle.
    countDownSeq.Insert(0.0f, engine::Tweens::Scale(indicator->transform(), explodeRadius / 2.0f, countdownTime)
                                  .SetEase(engine::Ease::OutQuad));
    if (auto* tinted = dynamic_cast<engine::ColorTarget*>(indicator))
      countDownSeq.Insert(0.0f, engine::Tweens::Fade(*tinted, 1.0f, countdownTime).SetEase(engine::Ease::InSine));
  }
  if (engine::GameObject* graphics = graphicsContainer.get()) {
    countDownSeq.Insert(0.0f, engine::Tweens::ShakePosition(graphics->transform(), countdownTime,
                                                            {k_ShakeStrength, k_ShakeStrength, k_ShakeStrength},
                                                            k_ShakeVibrato, k_ShakeRandomness, false));
  }
  engine::Ref<ProximityMine> me(this);
  // The blast follows the whole countdown, whichever part of it is longest.
  countDownSeq.AppendCallback([me] {
    if (ProximityMine* mine = me.get()) mine->explode();
  });
  // Without auto-kill the finished sequence stays usable for the next Restart or Rewind; it is
  // left paused because ActivateProximityMine is what starts it.
  countDownSeq.SetAutoKill(false).SetOwner(gameObject());
  countDownSeq.Pause();
}

void ProximityMine::explode() {
  // Needed for a blast set off by a collision, where no activation has set the flag.
  isActivated = true;
  if (!explodeSound.empty()) engine::Audio::PlayOneShotAttached(explodeSound, gameObject());
  if (engine::ParticleSystem* particles = explodeParticles.get()) particles->Play();
  const engine::Vector3 local{explosionCenterOffset.x, explosionCenterOffset.y, 0.0f};
  // The offset is in the mine's own space, so the centre of the blast turns and moves with the
  // mine.
  const engine::Vector3 center = transform().TransformPoint(local);
  // Held weakly: a kill may take a victim's other colliders with it.
  std::vector<engine::Ref<engine::Collider2D>> inBlast;
  // There is no layer filter here: activateLayers decides what sets the mine off, not what the
  // blast kills.
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll({center.x, center.y}, explodeRadius))
    inBlast.emplace_back(collider);
  const std::string name = HazardName();
  for (const engine::Ref<engine::Collider2D>& hit : inBlast) {
    engine::Collider2D* collider = hit.get();
    if (!collider) continue;
    if (Health* health = collider->gameObject().GetComponent<Health>()) KillOnEnterTrigger::KillWithHazard(*health, name);
  }
  turnOff();
}

// Hides the mine but does not stop explodeParticles, so the blast can play on after the mine
// itself has vanished.
void ProximityMine::turnOff() {
  if (countDownSeq.IsActive()) countDownSeq.Rewind();
  // Going away with its scene: nothing left to show or hide.
  if (gameObject().destroyRequested()) return;
  if (engine::Renderer* look = sprite.get()) look->SetEnabled(false);
  if (engine::Renderer* indicator = explodeRadiusIndicator.get()) indicator->SetEnabled(false);
  if (engine::Collider2D* collider = collide.get()) collider->SetEnabled(false);
  gameObject().SetLayer(Constants::IGNORE_RAYCAST_LAYER);
  if (engine::GameObject* top = movingTop.get()) top->SetActive(false);
}

void ProximityMine::setIndicatorAlpha(float alpha) {
  auto* tinted = dynamic_cast<engine::ColorTarget*>(explodeRadiusIndicator.get());
  // An indicator that cannot be tinted is left as it is; for the others red, green and blue are
  // kept and alpha alone changes.
  if (!tinted) return;
  engine::Color color = tinted->GetTweenColor();
  color.a = alpha;
  tinted->SetTweenColor(color);
}
