/*
 * Shows and hides a prop by tweening its scale, with a particle puff and a sound. Setup runs once,
 * from Start or from the first Reveal or Hide if that comes sooner, and records the scale that
 * later tweens grow to or shrink from. Reveal activates the object before growing it, while Hide
 * deactivates it only when the shrink has completed.
 */
#include "level/Props/HiddenObject.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "level/EffectsStore.h"

ENGINE_REGISTER_COMPONENT(HiddenObject);

void HiddenObject::Fields(engine::FieldIO& io) {
  io.Field("startHidden", startHidden);
  io.Field("revealSound", revealSound);
}

void HiddenObject::RegisterOperations(engine::OperationTable<HiddenObject>& ops) {
  ops.Add("Reveal", &HiddenObject::Reveal);
  ops.Add("Hide", &HiddenObject::Hide);
  ops.Add("Toggle", &HiddenObject::Toggle);
}

void HiddenObject::Start() { setUp(true); }

void HiddenObject::setUp(bool applyStartState) {
  if (setUp_) return;
  setUp_ = true;
  const GameManager* game = GameManager::instance.get();
  const LevelManager* level = game ? game->LevelManager.get() : nullptr;
  const EffectsStore* effects = level ? level->Effects.get() : nullptr;
  // Any gap in this chain of managers leaves appearParticles empty, and the prop then works
  // without a puff.
  if (engine::ParticleSystem* effect = effects ? effects->GetEffect(k_AppearEffect) : nullptr) {
    if (engine::GameObject* copy = engine::World::Instantiate(effect->gameObject(), &gameObject())) {
      copy->transform().SetPosition(transform().position());
      copy->transform().SetRotation(0.0f);
      appearParticles = engine::Ref<engine::ParticleSystem>(copy->GetComponent<engine::ParticleSystem>());
    }
  }
  // Read before anything below writes the scale; after the hidden start state it would be zero and
  // Reveal would grow to nothing.
  initialScale = transform().localScale();
  // An early Reveal or Hide sets up without the start state. As setUp_ is then set, Start returns
  // at once and cannot undo that request.
  if (!applyStartState) return;
  if (startHidden) {
    transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    gameObject().SetActive(false);
  } else {
    transform().SetLocalScale(initialScale);
    gameObject().SetActive(true);
  }
}

// Each call takes over from a grow or shrink still running, so the last request is what holds.
void HiddenObject::Reveal() {
  setUp(false);
  engine::Tweens::Kill(transform());
  // The puff keeps its own size while the prop grows from nothing.
  if (engine::ParticleSystem* fx = appearParticles.get()) fx->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
  // The prop stays at zero through the delay, so it reaches full size 0.6 s after the call: 0.1 s
  // of waiting and 0.5 s of growth.
  transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  gameObject().SetActive(true);
  engine::Tweens::Scale(transform(), initialScale, k_ScaleSeconds)
      .SetDelay(k_RevealDelaySeconds)
      .SetEase(engine::Ease::OutBack)
      .SetOwner(gameObject());
  playEffects();
}

void HiddenObject::Hide() {
  setUp(false);
  engine::Tweens::Kill(transform());
  // The puff shrinks away with the prop.
  if (engine::ParticleSystem* fx = appearParticles.get()) fx->simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
  // Starts from full size even when a reveal was cut off halfway.
  transform().SetLocalScale(initialScale);
  playEffects();
  engine::Ref<HiddenObject> self(this);
  engine::Tweens::Scale(transform(), engine::Vector3{0.0f, 0.0f, 0.0f}, k_ScaleSeconds)
      .SetEase(engine::Ease::InBack)
      .SetOwner(gameObject())
      .OnComplete([self] {
        // Deactivation waits for the end of the shrink, since an inactive prop would not be seen
        // shrinking.
        if (HiddenObject* h = self.get()) h->gameObject().SetActive(false);
      });
}

void HiddenObject::Toggle() {
  if (gameObject().activeSelf()) {
    Hide();
  } else {
    Reveal();
  }
}

void HiddenObject::playEffects() {
  if (engine::ParticleSystem* fx = appearParticles.get()) fx->Play();
  if (!revealSound.empty()) engine::Audio::PlayOneShotAttached(revealSound, gameObject());
}
