/*
 * Gives both hooks empty bodies, so a subclass overrides only the ones it needs.
 */
#include "engine/character/CharacterBehaviour.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterBehaviour);

void CharacterBehaviour::Initialize(CharacterActor& /*actor*/) {}
void CharacterBehaviour::UpdateBehaviour(float /*dt*/) {}

}  // namespace engine
