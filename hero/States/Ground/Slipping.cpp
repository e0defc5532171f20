/*
 * Slides a character on ground too steep to stand on, facing it by the slope and matching a
 * looping sound to its speed. Unlike Running, it never passes the move input to the character;
 * only the aim is used. The sound and foot particles start in EnterState and end in ExitState,
 * while the animation is started from PerformState.
 */
#include "hero/States/Ground/Slipping.h"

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

ENGINE_REGISTER_COMPONENT_DERIVED(Slipping, AState);

namespace {
constexpr float k_MaxSlipAngle = 80.0f;
}

void Slipping::Fields(engine::FieldIO& io) {
  io.Field("slipAnim", slipAnim);
  io.Field("slipLoopSound", slipLoopSound);
}

const std::vector<std::string>& Slipping::stateChangePriority() const { return StateTransitionTable::Slipping; }

bool Slipping::Reason(const InputData& /*input*/) {
  Character* c = character.get();
  engine::CharacterActor* actor = c ? c->controller() : nullptr;
  // The limit itself is excluded: unstable ground at 60 degrees slips, while ground at 80 or more
  // does not.
  return actor && actor->isGrounded() && !actor->isStableGround() && actor->groundSlopeAngle() < k_MaxSlipAngle;
}

void Slipping::EnterState(const InputData& /*input*/) {
  Character* c = character.get();
  if (!c) return;
  if (!slipLoopSound.empty()) {
    slideLoop = engine::Audio::CreateInstance(slipLoopSound);
    slideLoop.Start();
  }
  AState* previous = stateMachine ? stateMachine->previousState.get() : nullptr;
  if (previous && previous->GetStateChangeType() == "Falling") c->OnLandedOnGround();
  c->ToggleFootParticles(true);
}

void Slipping::PerformState(const InputData& input) {
  Character* c = character.get();
  if (!c) return;
  // The slope decides the facing, whatever the input says; a direction of exactly 0 faces left.
  c->FaceRight(c->GetSlopeDir() > 0.0f);
  // Passing straight up keeps the body upright instead of tilting it with the slope.
  c->RotateToNormal(engine::Vector3{0.0f, 1.0f, 0.0f});
  if (Hero* h = hero.get()) h->ShowAim(input.aimAxis, false);
  const float speed = std::fabs(c->velocity.x);
  const float ratio = c->slideSpeed > 0.0f ? speed / c->slideSpeed : (speed > 0.0f ? 1.0f : 0.0f);
  // At a slideSpeed of 10, a speed of 4 sends 0.4, and anything from 10 up sends 1.
  slideLoop.SetParameterByName("MoveSpeed", engine::Mathf::Clamp01(ratio));
  engine::AnimationState* state = c->animationState();
  if (!state) return;
  auto current = state->GetCurrent(0);
  // Setting the animation only when another one, or none, is on the track lets the loop run on
  // instead of restarting with each call.
  if (!current || current->isEmptyAnimation() || current->animationName() != slipAnim) state->SetAnimation(0, slipAnim, true);
}

void Slipping::ExitState(const InputData& /*input*/) {
  slideLoop.Stop(engine::StopMode::AllowFadeOut);
  slideLoop.Release();
  slideLoop = {};
  if (Character* c = character.get()) c->ToggleFootParticles(false);
}
