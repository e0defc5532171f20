/*
 * Offers an interaction to the player and tracks whether it is available. Entering the trigger
 * hands this object to the hero's Interacting state and shows the indicator; leaving takes both
 * back. DoInteraction() withdraws the offer and raises the start event, and EndInteract() raises
 * the end event and renews the offer unless it was for one use only.
 */
#include "level/Props/Switches/Interactable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "foundation/Util/Constants.h"
#include "hero/States/Ground/Interacting.h"

ENGINE_REGISTER_COMPONENT(Interactable);

namespace {
// May answer null when the object has no such state below it; the callers then change only the
// indicator.
Interacting* interactingStateOf(engine::Collider2D& other) {
  return other.gameObject().GetComponentInChildren<Interacting>(true);
}
}  // namespace

void Interactable::Fields(engine::FieldIO& io) {
  io.Field("interactPoints", interactPoints);
  io.Field("indicatorTemplate", indicatorTemplate);
  io.Field("onlyTriggerOnce", onlyTriggerOnce);
  io.Field("OnInteractStart", OnInteractStart);
  io.Field("OnInteractEnd", OnInteractEnd);
}

void Interactable::RegisterOperations(engine::OperationTable<Interactable>& ops) {
  ops.Add("EndInteract", &Interactable::EndInteract);
}

void Interactable::Start() {
  // The indicator rides on the interactable, so it follows it wherever it goes.
  engine::GameObject* indicator = indicatorTemplate.valid()
                                      ? engine::World::Instantiate(indicatorTemplate, transform().position(), 0.0f,
                                                                   &gameObject())
                                      : nullptr;
  if (!indicator) {
    engine::Log::Error("Interactables must have an indicator", this);
    // Without an indicator the whole object is switched off, not just this component.
    gameObject().SetActive(false);
    return;
  }
  interactIndicator = indicator;
  showIndicator(false);
}

void Interactable::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!canInteract || !other.CompareTag(Constants::PLAYER_TAG)) return;
  if (Interacting* state = interactingStateOf(other)) state->currentInteractable = &gameObject();
  showIndicator(true);
}

void Interactable::OnTriggerExit2D(engine::Collider2D& other) {
  if (!other.CompareTag(Constants::PLAYER_TAG)) return;
  if (Interacting* state = interactingStateOf(other)) {
    // With overlapping interactables the hero may already have been offered another one, and
    // leaving this one must not clear that.
    if (state->currentInteractable == &gameObject()) state->currentInteractable = nullptr;
  }
  showIndicator(false);
}

void Interactable::StandingPoints(std::vector<engine::Vector3>& out) const {
  out.clear();
  for (const engine::Ref<engine::GameObject>& point : interactPoints) {
    if (const engine::GameObject* g = point.get()) out.push_back(g->transform().position());
  }
  // Empty handles are skipped above, so callers get at least one point even when none of the
  // listed objects is left.
  if (out.empty()) out.push_back(transform().position());
}

void Interactable::DoInteraction() {
  // Must come before the start event: a receiver may call EndInteract() straight away, and the
  // true it sets would otherwise be overwritten.
  canInteract = false;
  showIndicator(false);
  StartInteract();
}

void Interactable::StartInteract() { OnInteractStart.Invoke(); }

void Interactable::EndInteract() {
  OnInteractEnd.Invoke();
  // Returning here leaves canInteract false, so later entries offer nothing.
  if (onlyTriggerOnce) return;
  canInteract = true;
  showIndicator(true);
}

void Interactable::showIndicator(bool show) {
  if (engine::GameObject* indicator = interactIndicator.get()) indicator->SetActive(show);
}
