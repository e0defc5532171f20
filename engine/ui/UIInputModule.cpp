/*
 * Passes the mouse-input switch through to the current event system, which holds the state;
 * without one, reading gives false and writing does nothing.
 */
#include "engine/ui/UIInputModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool UIInputModule::allowMouseInput() const {
  const EventSystem* events = EventSystem::current();
  return events && events->pointerInputEnabled();
}

void UIInputModule::SetAllowMouseInput(bool allow) {
  if (EventSystem* events = EventSystem::current()) events->SetPointerInputEnabled(allow);
}

ENGINE_REGISTER_COMPONENT(UIInputModule);

}  // namespace engine
