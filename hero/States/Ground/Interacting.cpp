/*
 * Holds a character at an interactable until its interaction ends. EnterState makes the character
 * invincible, starts a tween to a standing point, listens for the end and only then starts the
 * interaction. The end event and ExitState both go through endInteraction, which releases the lock
 * and the invincibility.
 */
#include "hero/States/Ground/Interacting.h"

#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "hero/Attributes/Health.h"
#include "hero/Character.h"
#include "hero/IInteractionPoint.h"
#include "hero/InputData.h"
#include "hero/States/StateTransitionTable.h"

ENGINE_REGISTER_COMPONENT_DERIVED(Interacting, AState);

void Interacting::Fields(engine::FieldIO& io) { io.Field("interactingAnim", interactingAnim); }

const std::vector<std::string>& Interacting::stateChangePriority() const { return StateTransitionTable::Interacting; }

// Asked for, or held until the interaction is over.
bool Interacting::Reason(const InputData& input) { return lockInState || (input.isInteracting && currentInteractable); }

IInteractionPoint* Interacting::interactionPoint() const {
  engine::GameObject* g = currentInteractable.get();
  if (!g) return nullptr;
  // The interface is looked for by casting each component; the first that implements it is used.
  for (const auto& component : g->components()) {
    if (auto* point = dynamic_cast<IInteractionPoint*>(component.get())) return point;
  }
  return nullptr;
}

void Interacting::EnterState(const InputData& /*input*/) {
  Character* c = character.get();
  if (!c) return;
  if (Health* health = c->health.get()) health->SetIsInvincible(true);
  if (engine::AnimationState* state = c->animationState()) {
    state->SetAnimation(0, interactingAnim, true);
  }
  lockInState = true;
  IInteractionPoint* point = interactionPoint();
  if (!point) return;

  // To the standing point nearest in a straight line, facing the interactable.
  std::vector<engine::Vector3> points;
  point->StandingPoints(points);
  const engine::Vector3 from = c->transform().position();
  // Starting from the character's own position means that an empty list of standing points gives a
  // step to where it already is.
  engine::Vector3 target = from;
  float best = std::numeric_limits<float>::max();
  for (const engine::Vector3& p : points) {
    const float d = engine::Vector3::Distance(p, from);
    if (d < best) {
      best = d;
      target = p;
    }
  }
  // Standing points only decide x and y; the character keeps its depth.
  target.z = from.z;
  // Facing is judged from the destination, not the present position. From x 0, with a standing
  // point at 5 and the interactable at 4, the character faces left.
  c->FaceRight(currentInteractable->transform().position().x >= target.x);
  engine::Ref<Character> who(c);
  step_.Kill();
  step_ = engine::Tweens::To([who] { return who ? who->transform().position() : engine::Vector3{}; },
                             [who](engine::Vector3 p) {
                               if (Character* h = who.get()) h->PhysicsObject::TeleportToPosition(p);
                             },
                             target, k_StepSeconds)
              .SetEase(engine::Ease::OutCirc)
              .SetOwner(*this);

  // An earlier listener has to go first, because endListener_ holds one id and overwriting it
  // would leave the old listener impossible to remove.
  stopListening();
  // Kept apart from currentInteractable, which interaction points may change or clear before the
  // listener is removed.
  listenedTo_ = currentInteractable;
  engine::Ref<Interacting> self(this);
  endListener_ = point->InteractionEnded().AddListener([self](bool) {
    if (Interacting* state = self.get()) state->endInteraction();
  });
  // This comes last, so that an interaction ending at once still finds the listener in place.
  point->DoInteraction();
}

void Interacting::endInteraction() {
  stopListening();
  lockInState = false;
  if (Character* c = character.get()) {
    if (Health* health = c->health.get()) health->SetIsInvincible(false);
  }
}

void Interacting::stopListening() {
  // An id of 0 means that nothing is being listened to, which makes repeated calls do nothing.
  if (endListener_ == 0) return;
  // An interactable already gone has taken its event, and the listener, with it.
  if (engine::GameObject* g = listenedTo_.get()) {
    for (const auto& component : g->components()) {
      if (auto* point = dynamic_cast<IInteractionPoint*>(component.get())) point->InteractionEnded().RemoveListener(endListener_);
    }
  }
  endListener_ = 0;
  listenedTo_ = nullptr;
}

void Interacting::ExitState(const InputData& /*input*/) {
  // A step still under way would go on teleporting the character after the state was left.
  step_.Kill();
  endInteraction();
}

void Interacting::OnDestroy() { stopListening(); }
