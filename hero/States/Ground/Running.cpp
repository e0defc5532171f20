/*
 * Moves a grounded character by input and keeps a looping run sound in step with its speed.
 * EnterState creates the sound and turns on the foot particles, PerformState feeds the sound its
 * speed, and ExitState undoes both.
 */
#include "hero/States/Ground/Running.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/StopMode.h"
#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/math/Mathf.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/Character.h"
#include "hero/Hero.h"
#include "hero/InputData.h"
#include "hero/States/StateMachine.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Running, AState);

void Running::Fields(engine::FieldIO& io) {
  io.Field("runAnim", runAnim);
  io.Field("runSound", runSound);
}

const std::vector<std::string>& Running::stateChangePriority() const { return StateTransitionTable::Running; }

bool Running::Reason(const InputData& input) {
  Character* c = character.get();
  engine::CharacterActor* actor = c ? c->controller() : nullptr;
  // Idling's test holds on the same ground, so the two tests alone do not separate the states;
  // only this one needs sideways input.
  return actor && actor->isGrounded() && actor->isStableGround() && input.moveAxis.x != 0.0f;
}

void Running::EnterState(const InputData& /*input*/) {
  Character* c = character.get();
  if (!c) return;
  if (engine::AnimationState* state = c->animationState()) state->SetAnimation(0, runAnim, true);
  if (!runSound.empty()) {
    runLoop = engine::Audio::CreateInstance(runSound);
    runLoop.Start();
  }
  AState* previous = stateMachine ? stateMachine->previousState.get() : nullptr;
  // Landing straight into a run skips Idling, so the landing has to be reported here as well.
  if (previous && previous->GetStateChangeType() == "Falling") c->OnLandedOnGround();
  c->ToggleFootParticles(true);
}

void Running::PerformState(const InputData& input) {
  Character* c = character.get();
  if (!c) return;
  c->FaceRight(input);
  c->ApplyXAcceleration(input);
  c->RotateToNormal();
  if (Hero* h = hero.get()) h->ShowAim(input.aimAxis);
  const float speed = std::fabs(c->velocity.x);
  // A run speed of 0 reads as flat out as soon as there is any speed.
  const float ratio = c->maxRunSpeed > 0.0f ? speed / c->maxRunSpeed : (speed > 0.0f ? 1.0f : 0.0f);
  // With maxRunSpeed 8, a speed of 6 sends 0.75, and a speed of 10 gives 1.25, which is cut to 1.
  runLoop.SetParameterByName("MoveSpeed", engine::Mathf::Clamp01(ratio));
}

void Running::ExitState(const InputData& /*input*/) {
  // Stop comes before Release because the handle is needed to ask for the fade. Clearing it
  // afterwards keeps later calls off the released instance.
  runLoop.Stop(engine::StopMode::AllowFadeOut);
  runLoop.Release();
  runLoop = {};
  if (Character* c = character.get()) c->ToggleFootParticles(false);
}
