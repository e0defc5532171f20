/*
 * Puts submit and click of a toggle behind one test and gives it sound and scale feedback. An
 * accepted submit or click goes to the base toggle first and then to OnActivateButton, while
 * pointer enter and exit are turned into the select and deselect handling. Select and cancel
 * events are also handed up the hierarchy.
 */
#include "ui/Widgets/HoverSelectButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/Widgets/WidgetFeedback.h"

void HoverSelectButton::Fields(engine::FieldIO& io) { engine::Toggle::Fields(io); }

void HoverSelectButton::Awake() {
  engine::Toggle::Awake();
  rect = GetComponent<engine::RectTransform>();
}

void HoverSelectButton::OnActivateButton() { WidgetFeedback::PlaySound(clickSound); }

// A button that is already on is refused, so a second click neither reaches the base toggle nor
// repeats the sound. isLocked is virtual, so a derived class can change this test without
// overriding the handlers.
bool HoverSelectButton::canActivate() const { return IsInteractable() && !isLocked() && !isOn(); }

void HoverSelectButton::OnSubmit(engine::BaseEventData* eventData) {
  if (!canActivate()) return;
  engine::Toggle::OnSubmit(eventData);
  OnActivateButton();
}

void HoverSelectButton::OnPointerClick(engine::PointerEventData* eventData) {
  if (!canActivate()) return;
  engine::Toggle::OnPointerClick(eventData);
  OnActivateButton();
}

void HoverSelectButton::OnSelect(engine::BaseEventData* eventData) {
  if (!IsInteractable()) return;
  ++selectCount_;
  engine::Selectable::OnSelect(eventData);
  WidgetFeedback::PlaySound(selectSound);
  WidgetFeedback::ScaleTo(transform(), scaleUpSize, animTime, scaleTween_);
  WidgetFeedback::PassSelectUp(gameObject(), eventData);
}

void HoverSelectButton::OnDeselect(engine::BaseEventData* eventData) {
  // There is no IsInteractable test here, unlike in OnSelect: a button disabled while enlarged
  // must still shrink back to 1.
  engine::Selectable::OnDeselect(eventData);
  WidgetFeedback::ScaleTo(transform(), 1.0f, animTime, scaleTween_);
}

void HoverSelectButton::OnPointerEnter(engine::PointerEventData* eventData) {
  if (!IsInteractable()) return;
  // Selecting runs the select handling once; when the button was already selected (or the
  // event system refused), it runs here instead, so a hover always gives exactly one.
  const int before = selectCount_;
  if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(&gameObject());
  if (selectCount_ == before) OnSelect(eventData);
}

// The event system's selection is not cleared here, so a returning pointer can find the button
// still selected; OnPointerEnter then calls OnSelect itself.
void HoverSelectButton::OnPointerExit(engine::PointerEventData* eventData) { OnDeselect(eventData); }

void HoverSelectButton::OnCancel(engine::BaseEventData* eventData) {
  WidgetFeedback::PassCancelUp(gameObject(), eventData);
}

ENGINE_REGISTER_COMPONENT_DERIVED(HoverSelectButton, Toggle);
