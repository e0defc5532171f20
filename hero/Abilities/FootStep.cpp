/*
 * Turns footstep events of the character's skeleton into a sound and particles chosen by the
 * ground material. Awake makes one particle copy per material and Start subscribes to the
 * skeleton's events. Each matching event then looks up the ground object, updates currentGround
 * and plays both effects from it. currentGround is an index into materialMap and also the value
 * sent to the sound event, so the order of that table matters to both.
 */
#include "hero/Abilities/FootStep.h"

#include "engine/audio/Audio.h"
#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/Character.h"

ENGINE_REGISTER_COMPONENT(FootStep);

void FootStep::Fields(engine::FieldIO& io) {
  io.Field("particleMultiplier", particleMultiplier);
  io.Field("footstepSoundEvent", footstepSoundEvent);
  io.Field("dirtParticles", dirtParticles);
  io.Field("grassParticles", grassParticles);
  io.Field("leavesParticles", leavesParticles);
  io.Field("stoneParticles", stoneParticles);
  io.Field("metalParticles", metalParticles);
  io.Field("waterParticles", waterParticles);
}

void FootStep::Awake() {
  character = GetComponentInParent<Character>();
  // The position in this table is the number the sound event receives: Dirt is 0, Grass 1, Stone
  // 3, Water 5. Reordering the rows would change which step sound plays.
  const std::pair<AMaterial::Kind, const engine::Template*> table[] = {
      {AMaterial::Kind::Dirt, &dirtParticles},     {AMaterial::Kind::Grass, &grassParticles},
      {AMaterial::Kind::Leaves, &leavesParticles}, {AMaterial::Kind::Stone, &stoneParticles},
      {AMaterial::Kind::Metal, &metalParticles},   {AMaterial::Kind::Water, &waterParticles},
  };
  materialMap.clear();
  const engine::Vector3 at = transform().position();
  for (const auto& [kind, particles] : table) {
    engine::Ref<engine::ParticleSystem> copy;
    if (particles->valid()) {
      if (engine::GameObject* made = engine::World::Instantiate(*particles, at, 0.0f, &gameObject())) {
        copy = made->GetComponentInChildren<engine::ParticleSystem>(true);
      }
    }
    // Added even when there is no particle system, so that a material without particles does not
    // shift the indexes of those after it.
    materialMap.emplace_back(kind, copy);
  }
  currentGround = 0;
}

engine::AnimationState* FootStep::subscribedState() const {
  const Character* c = character.get();
  return c ? c->animationState() : nullptr;
}

void FootStep::Start() {
  engine::AnimationState* state = subscribedState();
  // Looked up in Start because Character finds its skeleton in its own Awake, which may run after
  // this one.
  if (!state) {
    engine::Log::Warning(
        "FootStep on '" + gameObject().name + "' finds no character skeleton to hear footsteps from", this);
    return;
  }
  // The handler holds a handle rather than a bare pointer, so an event that arrives after this
  // component is gone does nothing.
  engine::Ref<FootStep> self(this);
  state->Event.Add(this, [self](engine::TrackEntry& entry, const engine::SkeletonEvent& event) {
    if (FootStep* f = self.get()) f->OnAnimationEvent(entry, event);
  });
}

void FootStep::OnDestroy() {
  if (engine::AnimationState* state = subscribedState()) state->Event.Remove(this);
}

AMaterial::Kind FootStep::currentKind() const {
  // Dirt stands in while the table is still empty, before Awake has filled it.
  return currentGround < materialMap.size() ? materialMap[currentGround].first : AMaterial::Kind::Dirt;
}

void FootStep::EmitParticles(int count) {
  if (currentGround >= materialMap.size()) return;
  if (engine::ParticleSystem* particles = materialMap[currentGround].second.get()) {
    particles->Emit(count * particleMultiplier);
  }
}

void FootStep::OnAnimationEvent(engine::TrackEntry& /*entry*/, const engine::SkeletonEvent& event) {
  if (event.name != FOOTSTEP_EVENT) return;
  const Character* c = character.get();
  const engine::CharacterActor* actor = c ? c->controller() : nullptr;
  engine::GameObject* ground = actor ? actor->groundObject() : nullptr;
  // Without ground under the character there is neither sound nor dust, even though the animation
  // raised the event.
  if (!ground) return;
  // Unmarked ground keeps the material last heard.
  if (const AMaterial* material = ground->GetComponent<AMaterial>();
      material && material->kind() != currentKind()) {
    for (std::size_t i = 0; i < materialMap.size(); ++i) {
      if (materialMap[i].first == material->kind()) currentGround = i;
    }
  }
  if (!footstepSoundEvent.empty()) {
    engine::EventInstance step = engine::Audio::CreateInstance(footstepSoundEvent);
    // Set before Start so that the step begins with the right material.
    step.SetParameterByName(k_FootstepParameter, static_cast<float>(currentGround));
    step.Start();
    step.Release();
  }
  EmitParticles(1);
}
