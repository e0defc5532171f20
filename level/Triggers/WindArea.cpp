/*
 * Pushes one character at a time along a wind that is set in the zone's own space and turned into
 * world space at each physics step. The trigger callbacks choose the character, and FixedUpdate
 * adds velocity to it axis by axis. Enabling or disabling the component switches the collider,
 * particles and sound together through switchOn. The wind can be changed at run time, at once or
 * by a half-second reversal, and the next step picks up the new value.
 */
#include "level/Triggers/WindArea.h"

#include "engine/audio/Audio.h"
#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "hero/Attributes/Health.h"
#include "hero/Character.h"

ENGINE_REGISTER_COMPONENT(WindArea);

namespace {
// A zero velocity counts as going the positive way.
bool sameSign(float a, float b) { return (a >= 0.0f) == (b >= 0.0f); }
}  // namespace

// The particle system and the target character are not listed: Awake and the trigger callbacks
// fill them in.
void WindArea::Fields(engine::FieldIO& io) {
  io.Field("windDirection", windDirection);
  io.Field("acceleration", acceleration);
  io.Field("targetSpeed", targetSpeed);
  io.Field("areaBoxCollider", areaBoxCollider);
  io.Field("activeSound", activeSound);
}

void WindArea::RegisterOperations(engine::OperationTable<WindArea>& ops) {
  ops.Add("ReverseWindDirection", &WindArea::ReverseWindDirection);
  ops.Add<bool>("SetWindHorizontal", &WindArea::SetWindHorizontal);
  ops.Add<bool>("SetWindVertical", &WindArea::SetWindVertical);
}

void WindArea::Awake() {
  if (auto* found = GetComponentInChildren<engine::ParticleSystem>(true)) particles = found;
  // A zone authored without its collider named uses its own.
  if (!areaBoxCollider) {
    if (auto* own = GetComponent<engine::BoxCollider2D>()) areaBoxCollider = own;
  }
  if (!activeSound.empty()) {
    sound_ = engine::Audio::CreateInstance(activeSound);
    if (sound_.IsValid()) sound_.AttachTo(gameObject());
  }
  setDirection(WorldWind());
  setupParticles();
}

engine::Vector2 WindArea::WorldWind() const { return transform().TransformDirection(windDirection); }

void WindArea::setDirection(engine::Vector2 direction) { particleDirection_ = direction; }

void WindArea::setupParticles() {
  engine::ParticleSystem* p = particles.get();
  if (!p) return;
  const engine::Vector3 scale = p->transform().lossyScale();
  // Scaled by the world-space area, so zones of different size look equally dense: a scale of 10
  // by 4 gives 10 * 4 * 0.3 = 12 particles a second.
  p->rateOverTime = scale.x * scale.y * particleDensity;
  p->startSpeed = engine::FloatRange{targetSpeed};
}

void WindArea::FixedUpdate() {
  // Read afresh at each step, so turning the zone or a reversal under way changes the push
  // straight away.
  const engine::Vector2 d = WorldWind();
  setDirection(d);
  Character* character = targetCharacter.get();
  if (!character) return;
  Health* health = character->health.get();
  // The target is kept while it is dead or without gravity, and the push resumes when both are
  // back.
  if (!health || !health->isAlive() || !character->gravityEnabled()) return;
  const float dt = engine::Time::deltaTime();
  // Tested before the push: a character under the target speed may pass it by one step's push.
  if (d.x != 0.0f && (!sameSign(d.x, character->velocity.x) || std::abs(character->velocity.x) < targetSpeed)) {
    // With wind x 1, acceleration 100 and a step of 0.02 s the push is 2: a character at 19 goes
    // to 21 and then gets no more. One moving at -30 is pushed although it is faster than 20,
    // because it goes against the wind. A wind x of 0.5 halves the push but not the speed limit.
    character->AddVelocityX(d.x * acceleration * dt);
  }
  if (d.y != 0.0f && (!sameSign(d.y, character->velocity.y) || std::abs(character->velocity.y) < targetSpeed)) {
    character->AddVelocityY(d.y * acceleration * dt);
    if (d.y > 0.0f) {
      // Done only in steps where an upward push is applied; above the target speed the grounded
      // state is left alone.
      if (auto* actor = character->GetComponent<engine::CharacterActor>()) actor->ForceNotGrounded();
    }
  }
}

void WindArea::OnTriggerEnter2D(engine::Collider2D& other) {
  // The latest character to enter replaces the one before.
  if (auto* character = other.gameObject().GetComponent<Character>()) targetCharacter = character;
}

void WindArea::OnTriggerExit2D(engine::Collider2D& other) {
  Character* current = targetCharacter.get();
  // Compared by object, so something else leaving the zone, or a character already replaced, does
  // not drop the current target.
  if (current && &current->gameObject() == &other.gameObject()) targetCharacter = nullptr;
}

void WindArea::OnEnable() { switchOn(true); }
void WindArea::OnDisable() { switchOn(false); }

void WindArea::switchOn(bool on) {
  if (engine::BoxCollider2D* area = areaBoxCollider.get()) area->SetEnabled(on);
  if (engine::ParticleSystem* p = particles.get()) {
    if (on) {
      p->Play();
    } else {
      p->Stop();
    }
  }
  if (!sound_.IsValid()) return;
  if (on) {
    sound_.Start();
  } else {
    sound_.Stop(engine::StopMode::AllowFadeOut);
  }
}

void WindArea::OnDestroy() {
  if (!sound_.IsValid()) return;
  // Stopped before the handle is given up, with the fade-out allowed so the sound does not cut
  // off.
  sound_.Stop(engine::StopMode::AllowFadeOut);
  sound_.Release();
}

void WindArea::ReverseWindDirection() {
  // A reversal during a reversal replaces it and heads back where the wind came from.
  const bool reversing = reverseTween_.IsActive();
  // Aims from the old target, not from the current wind: reversing (1, 0) heads for (-1, 0), and a
  // second call half way, with the wind near (0, 0), heads for (1, 0) again. Negating the current
  // value would leave almost no wind.
  reverseTarget_ = reversing ? -reverseTarget_ : -windDirection;
  reverseTween_.Kill();
  engine::Ref<WindArea> self(this);
  // The wind shrinks through zero on its way to the other side, so the push fades before it turns.
  // The callbacks hold a reference that can go empty, as the zone may be destroyed first.
  reverseTween_ = engine::Tweens::To([self] { return self ? self->windDirection : engine::Vector2{}; },
                                     [self](engine::Vector2 v) {
                                       if (WindArea* w = self.get()) w->windDirection = v;
                                     },
                                     reverseTarget_, 0.5f);
  reverseTween_.SetOwner(gameObject()).OnComplete([self] {
    if (WindArea* w = self.get()) w->setupParticles();
  });
}

void WindArea::SetWindHorizontal(bool positiveDir) {
  // Replaces the whole vector: a wind of (0, -2) becomes (1, 0) or (-1, 0), losing both its
  // vertical part and its length.
  windDirection = {positiveDir ? 1.0f : -1.0f, 0.0f};
  setupParticles();
}

void WindArea::SetWindVertical(bool positiveDir) {
  windDirection = {0.0f, positiveDir ? 1.0f : -1.0f};
  setupParticles();
}
