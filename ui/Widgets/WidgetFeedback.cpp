/*
 * Holds no state of its own: the running scale tween stays in the handle the caller passes to
 * ScaleTo. A widget has to pass the same handle each time, or the earlier tween is not stopped.
 */
#include "ui/Widgets/WidgetFeedback.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/ISelectHandler.h"

void WidgetFeedback::PlaySound(std::string_view path) {
  if (path.empty()) return;
  engine::Audio::PlayOneShot(path, {});
}

void WidgetFeedback::ScaleTo(engine::Transform& target, float scale, float duration, engine::TweenHandle& running) {
  running.Kill();
  // OutBack runs a little past the target before settling, so a scale of 1.1 is briefly exceeded.
  running = engine::Tweens::Scale(target, scale, duration)
                .SetEase(engine::Ease::OutBack)
                .SetUpdate(engine::UpdateMode::Unscaled);
}

void WidgetFeedback::PassSelectUp(const engine::GameObject& from, engine::BaseEventData* eventData) {
  // The ancestor's handler receives the same event pointer that came in, not a new event.
  engine::ExecuteEvents::ExecuteUpwards<engine::ISelectHandler>(
      from, [eventData](engine::ISelectHandler& h) { h.OnSelect(eventData); });
}

void WidgetFeedback::PassCancelUp(const engine::GameObject& from, engine::BaseEventData* eventData) {
  engine::ExecuteEvents::ExecuteUpwards<engine::ICancelHandler>(
      from, [eventData](engine::ICancelHandler& h) { h.OnCancel(eventData); });
}
