/*
 * Toggle drives everything that moves here: one tween fades the group's alpha and looping tweens
 * pulse its scale. Showing starts both at once and redraws the text. Hiding lets the pulse run on
 * during the fade and stops it when the fade completes. A change of controller redraws the text at
 * any time. The callbacks hold references that they test first, so one that outlives its object
 * does nothing.
 */
#include "ui/SkinReminderUI.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Controller.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/locale/LocalizedText.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(SkinReminderUI);

namespace {

engine::InputPlayer* playerZero() {
  engine::InputSystem* input = engine::InputSystem::Get();
  return input ? input->GetPlayer(0) : nullptr;
}

// The pause button of the controller last used, as the player sees it.
std::string pauseButtonName() {
  engine::InputPlayer* player = playerZero();
  const engine::Controller* controller = player ? player->lastActiveController() : nullptr;
  // Also the answer while there is no input system, no player or no controller used yet.
  if (!controller) return "Start";
  switch (controller->type()) {
    case engine::ControllerType::Keyboard: return "Esc";
    case engine::ControllerType::Joystick: return "Start";
    case engine::ControllerType::Mouse:
    case engine::ControllerType::Custom: return "II";
  }
  return "Start";
}

}  // namespace

void SkinReminderUI::Fields(engine::FieldIO& io) {
  io.Field("skinReminderText", skinReminderText);
  io.Field("newSkinGroup", newSkinGroup);
  io.Field("newSkinRect", newSkinRect);
}

void SkinReminderUI::Awake() {
  // References set through the fields are kept; just the missing ones are looked up on this
  // object.
  if (!newSkinRect) newSkinRect = GetComponent<engine::RectTransform>();
  if (!newSkinGroup) newSkinGroup = GetComponent<engine::CanvasGroup>();
  // Starts hidden, so the first showing fades in from 0.
  if (engine::CanvasGroup* group = newSkinGroup.get()) group->alpha = 0.0f;
  if (engine::InputPlayer* player = playerZero()) {
    engine::Ref<SkinReminderUI> self(this);
    controllerSubscription_ = player->lastActiveControllerChanged().Subscribe(
        [self](engine::InputPlayer&, engine::Controller&) {
          if (self) self->drawText();
        });
  }
}

void SkinReminderUI::OnDestroy() {
  fade_.Kill();
  killPulses();
  // Zero means that Awake found no player and nothing was subscribed.
  if (controllerSubscription_ == 0) return;
  // The player is looked up again rather than kept from Awake, since it may be gone by now.
  if (engine::InputPlayer* player = playerZero()) player->lastActiveControllerChanged().Unsubscribe(controllerSubscription_);
  controllerSubscription_ = 0;
}

void SkinReminderUI::drawText() {
  engine::LocalizedText* text = skinReminderText.get();
  if (!text) return;
  text->SetArguments({pauseButtonName()});
  text->RefreshString();
}

void SkinReminderUI::killPulses() {
  for (engine::TweenHandle& tween : pulses_) tween.Kill();
  pulses_.clear();
}

void SkinReminderUI::Toggle(bool toggleOn) {
  shown_ = toggleOn;
  engine::CanvasGroup* group = newSkinGroup.get();
  // Without a group nothing is animated and the text is not redrawn, yet shown() already reports
  // the state asked for.
  if (!group) return;
  // A new fade replaces the one running: a fade-out that ended after a later fade-in had begun
  // would otherwise stop the reminder half shown, without its pulse.
  fade_.Kill();
  engine::Ref<engine::CanvasGroup> target(group);
  // The fade starts from the alpha of the moment: hiding at 0.4 goes from 0.4 to 0, still over the
  // full k_FadeSeconds, with no jump.
  fade_ = engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                             [target](float a) {
                               if (engine::CanvasGroup* g = target.get()) g->alpha = a;
                             },
                             toggleOn ? 1.0f : 0.0f, k_FadeSeconds)
              .SetUpdate(engine::UpdateMode::Unscaled, true)
              .SetOwner(gameObject());
  if (toggleOn) {
    // Each showing adds a pulse of its own; the next hiding stops them all.
    if (engine::RectTransform* rect = newSkinRect.get()) {
      pulses_.push_back(engine::Tweens::PunchScale(rect->transform(), {k_PulseStrength, k_PulseStrength, k_PulseStrength},
                                                   k_PulseSeconds, 1, 1.0f)
                            .SetLoops(-1)
                            .SetUpdate(engine::UpdateMode::Unscaled, true)
                            .SetOwner(gameObject()));
    }
    drawText();
    return;
  }
  engine::Ref<SkinReminderUI> self(this);
  fade_.OnComplete([self] {
    if (!self) return;
    // The pulses stop before the scale is reset. A pulse killed midway leaves the scale wherever
    // it was, and one still running would overwrite the reset.
    self->killPulses();
    if (engine::RectTransform* rect = self->newSkinRect.get()) rect->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  });
}
