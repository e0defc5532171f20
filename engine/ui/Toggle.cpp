/*
 * Keeps an on/off state in step with its graphic, its listeners and an optional group. Clicks and
 * submits go through flip() to set(), which stores the state, lets the group switch the others
 * off, and then updates the graphic and notifies.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_DERIVED(Toggle, Selectable);

void Toggle::Fields(FieldIO& io) {
  Selectable::Fields(io);
  io.Field("isOn", isOn_);
  io.Field("graphic", graphic);
  io.Field("group", group_);
  io.Field("onValueChanged", onValueChanged);
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.get()) {
    // Registration comes before the notification: the others may switch off only if the group can
    // already see this toggle as on.
    g->RegisterToggle(*this);
    if (isOn_) g->NotifyToggleOn(*this);
  }
  showGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
  group_ = newGroup;
  if (newGroup && isActiveAndEnabled()) {
    newGroup->RegisterToggle(*this);
    if (isOn_) newGroup->NotifyToggleOn(*this);
  }
}

void Toggle::set(bool value, bool notify) {
  if (isOn_ == value) return;
  // Stored before the group is asked, so AnyTogglesOn() no longer counts this toggle when it is
  // going off, and the others find it on when it is coming on.
  isOn_ = value;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The last toggle on in a group that must keep one stays on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  showGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::flip() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData*) { flip(); }

void Toggle::OnSubmit(BaseEventData*) { flip(); }

}  // namespace engine
