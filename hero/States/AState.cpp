/*
 * Looks up, on Awake, the components a state works with: state machine, character and, where
 * present, hero.
 */
#include "hero/States/AState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "hero/Character.h"
#include "hero/Hero.h"
#include "hero/States/StateMachine.h"

ENGINE_REGISTER_COMPONENT(AState);

void AState::Awake() {
  stateMachine = GetComponent<StateMachine>();
  character = GetComponent<Character>();
  hero = GetComponent<Hero>();
}
