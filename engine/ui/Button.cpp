/*
 * Raises onClick for a pointer click or a submit, both through the same check in press.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(Button, Selectable);

void Button::Fields(FieldIO& io) {
  Selectable::Fields(io);
  io.Field("onClick", onClick);
}

void Button::press() {
  // Checked when the event arrives, since the button may have been disabled after the pointer went
  // down.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData*) { press(); }

void Button::OnSubmit(BaseEventData*) { press(); }

}  // namespace engine
