/*
 * Turns the hero's entry into a delayed true on the switch event and, with resetOnExit, the exit
 * into false. Entry schedules a named call and exit cancels it by that name, so both handlers must
 * keep using k_Activate.
 */
#include "level/Props/Switches/SwitchTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"

ENGINE_REGISTER_COMPONENT(SwitchTrigger);

namespace {
constexpr const char* k_Activate = "activate";

bool heroAlive() {
  GameManager* game = GameManager::instance.get();
  Hero* hero = game ? game->hero.get() : nullptr;
  Health* health = hero ? hero->health.get() : nullptr;
  return health && health->isAlive();
}
}  // namespace

void SwitchTrigger::Fields(engine::FieldIO& io) {
  io.Field("switchTriggered", switchTriggered);
  io.Field("delayBeforeActivate", delayBeforeActivate);
  io.Field("resetOnExit", resetOnExit);
}

void SwitchTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.CompareTag(Constants::PLAYER_TAG)) return;
  Invoke(k_Activate, delayBeforeActivate, [this] { activate(); });
}

void SwitchTrigger::OnTriggerExit2D(engine::Collider2D& other) {
  // A dead hero's exit returns here before the cancel, so the switch keeps its state and a pending
  // activation still runs.
  if (!resetOnExit || !other.CompareTag(Constants::PLAYER_TAG) || !heroAlive()) return;
  // A pending activation would otherwise turn the switch on after the hero has gone.
  CancelInvoke(k_Activate);
  // Sent even if the delay had not run out: with a delay of 1 and an exit after 0.4, listeners get
  // false without a true before it.
  switchTriggered.Invoke(false);
}

void SwitchTrigger::activate() {
  switchTriggered.Invoke(true);
  if (!resetOnExit) SetEnabled(false);
}
