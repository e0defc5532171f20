/*
 * Turns UI events on a widget into sound and scale feedback. Awake looks up the components on the
 * same object, and the handlers then play a sound, start a scale tween or hand the event to the
 * parent side through WidgetFeedback. Hover, click and submit first ask interactable(); exit and
 * deselect do not, so a widget that grew can still shrink after it stops being interactable.
 */
#include "ui/Widgets/ButtonEvents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/Widgets/WidgetFeedback.h"

void ButtonEvents::Fields(engine::FieldIO& io) {
  io.Field("mouseHoverSound", mouseHoverSound);
  io.Field("selectSound", selectSound);
  io.Field("clickSound", clickSound);
}

void ButtonEvents::Awake() {
  rect = GetComponent<engine::RectTransform>();
  selectable = GetComponent<engine::Selectable>();
  if (!selectable) {
    engine::Log::Error("Selectable could not be found", this);
    SetEnabled(false);
  }
}

void ButtonEvents::OnDisable() {
  // The tween is stopped first, since one still running could overwrite the scale set on the next
  // line.
  scaleTween_.Kill();
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void ButtonEvents::OnDestroy() {
  if (rect) engine::Tweens::Kill(transform());
}

// Also false when Awake found no Selectable, so hover, click and submit then do nothing.
bool ButtonEvents::interactable() const {
  engine::Selectable* s = selectable.get();
  return s && s->IsInteractable();
}

void ButtonEvents::scaleTo(float scale) { WidgetFeedback::ScaleTo(transform(), scale, animTime, scaleTween_); }

void ButtonEvents::OnPointerEnter(engine::PointerEventData*) {
  if (!interactable()) return;
  WidgetFeedback::PlaySound(mouseHoverSound);
  scaleTo(scaleUpSize);
}

void ButtonEvents::OnPointerExit(engine::PointerEventData*) { scaleTo(1.0f); }

void ButtonEvents::OnSelect(engine::BaseEventData* eventData) {
  WidgetFeedback::PlaySound(selectSound);
  scaleTo(scaleUpSize);
  WidgetFeedback::PassSelectUp(gameObject(), eventData);
}

void ButtonEvents::OnDeselect(engine::BaseEventData*) { scaleTo(1.0f); }

void ButtonEvents::OnSubmit(engine::BaseEventData*) {
  if (interactable()) WidgetFeedback::PlaySound(clickSound);
}

void ButtonEvents::OnPointerClick(engine::PointerEventData*) {
  if (interactable()) WidgetFeedback::PlaySound(clickSound);
}

void ButtonEvents::OnCancel(engine::BaseEventData* eventData) { WidgetFeedback::PassCancelUp(gameObject(), eventData); }

ENGINE_REGISTER_COMPONENT(ButtonEvents);
