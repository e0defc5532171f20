#include "hero/States/AState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "hero/Character.h"
#include "hero/States/StateMachine.h"

ENGINE_REGISTER_COMPONENT(AState);

AState::Hooks& AState::Hooks::Installed() {
  static Hooks hooks;
  return hooks;
}

void AState::Awake() {
  stateMachine = GetComponent<StateMachine>();
  const Hooks& hooks = Hooks::Installed();
  character = GetComponent<Character>();
  hero = hooks.findHero ? hooks.findHero(gameObject()) : engine::Ref<Hero>();
}
