/*
 * Counts a character's stun down once per PerformState call and holds it in the state while
 * stunTime is above zero. EnterState takes the input away and ExitState gives it back, so the two
 * must be paired. In between, an electric last hurt picks the shaking branch, which also turns
 * gravity off until ExitState.
 */
#include "hero/States/Ground/Stunned.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/Attacks/AttackData.h"
#include "hero/Character.h"
#include "hero/InputData.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Stunned, AState);

namespace {

engine::Vector2 RandomInsideUnitCircle() {
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float angle = unit(generator) * 6.2831853f;
  // The square root spreads points evenly over the disc: half the radius encloses a quarter of the
  // area, and a draw of 0.25 gives radius 0.5.
  const float radius = std::sqrt(unit(generator));
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

void LoopUnlessPlaying(engine::AnimationState* state, const std::string& name) {
  if (!state) return;
  auto current = state->GetCurrent(0);
  // PerformState asks for the animation every step, so a loop already running is left alone;
  // setting it again would restart it from its first frame.
  if (!current || current->isEmptyAnimation() || current->animationName() != name) state->SetAnimation(0, name, true);
}

}  // namespace

void Stunned::Fields(engine::FieldIO& io) {
  io.Field("electricuteAnim", electricuteAnim);
  io.Field("stunnedAnim", stunnedAnim);
  io.Field("shakeRadius", shakeRadius);
}

const std::vector<std::string>& Stunned::stateChangePriority() const { return StateTransitionTable::Stunned; }

bool Stunned::Reason(const InputData& /*input*/) {
  const Character* c = character.get();
  return c && c->stunTime > 0.0f;
}

void Stunned::EnterState(const InputData& /*input*/) {
  if (Character* c = character.get()) c->DisableInputTemp(InputData::INPUT_TYPE_ALL);
}

void Stunned::PerformState(const InputData& /*input*/) {
  Character* c = character.get();
  if (!c) return;
  // The clamp lands on exactly 0, which the equality test below needs: 0.01 left with a 0.02 step
  // gives 0, not -0.01.
  c->stunTime = std::max(0.0f, c->stunTime - engine::Time::fixedDeltaTime());
  engine::SkeletonAnimation* s = c->skeleton.get();
  engine::AnimationState* state = s ? s->state() : nullptr;
  // A character held by the hook may be stunned without ever having been hurt.
  if (c->lastHurt && c->lastHurt->attackType == AttackData::AttackType::ELECTRIC) {
    c->SetGravityEnabled(false);
    c->ResetVelocity();
    LoopUnlessPlaying(state, electricuteAnim);
    if (c->stunTime == 0.0f) {
      c->KnockBack();
    } else if (s) {
      const engine::Vector2 shake = RandomInsideUnitCircle() * shakeRadius;
      s->transform().SetLocalPosition({shake.x, shake.y, 0.0f});
    }
  } else {
    LoopUnlessPlaying(state, stunnedAnim);
  }
}

void Stunned::ExitState(const InputData& /*input*/) {
  Character* c = character.get();
  if (!c) return;
  c->SetGravityEnabled(true);
  if (engine::SkeletonAnimation* s = c->skeleton.get()) s->transform().SetLocalPosition({});
  // Forgetting the hurt keeps an old electric hit from choosing the shaking branch for a later
  // stun that has none.
  c->lastHurt.reset();
  c->EnableInputFromTemp();
}
