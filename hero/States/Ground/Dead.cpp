/*
 * Takes over once health reaches 0: it hides the skeleton, stops the character's movement and
 * plays the death sound. Start runs ahead of that and gives Health a despawn delay long enough for
 * the death animation. Nothing in this class shows the skeleton or restores gravity again.
 */
#include "hero/States/Ground/Dead.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "hero/Attributes/Health.h"
#include "hero/Character.h"
#include "hero/InputData.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Dead, AState);

void Dead::Fields(engine::FieldIO& io) {
  io.Field("deathSound", deathSound);
  io.Field("deathAnim", deathAnim);
}

void Dead::Start() {
  // A health that removes itself waits for the death animation first.
  Character* c = character.get();
  Health* health = c ? c->health.get() : nullptr;
  engine::SkeletonAnimation* s = c ? c->skeleton.get() : nullptr;
  // A 1.5 second animation gives a delay of 2.0 seconds. If the skeleton is not available at this
  // point, timeUntilDespawn keeps the value it had.
  if (health && s && s->skeleton()) health->timeUntilDespawn = s->skeleton()->data().AnimationDuration(deathAnim) + 0.5f;
}

const std::vector<std::string>& Dead::stateChangePriority() const { return StateTransitionTable::Dead; }

bool Dead::Reason(const InputData& /*input*/) {
  const Character* c = character.get();
  const Health* health = c ? c->health.get() : nullptr;
  // A character without a Health can never enter this state through this test.
  return health && health->currentHealth() <= 0;
}

void Dead::EnterState(const InputData& /*input*/) {
  Character* c = character.get();
  if (!c) return;
  if (engine::SkeletonAnimation* s = c->skeleton.get()) {
    if (c->IsGrounded() && s->state()) s->state()->SetAnimation(0, deathAnim, false);
    s->gameObject().SetActive(false);
  }
  // Gravity goes off as well as the velocity being reset; otherwise the body would start to fall
  // again from where it died.
  c->SetGravityEnabled(false);
  c->ResetVelocity();
  if (!deathSound.empty()) engine::Audio::PlayOneShotAttached(deathSound, gameObject());
}

void Dead::PerformState(const InputData& /*input*/) {
  if (Character* c = character.get()) c->RotateToNormal();
}
