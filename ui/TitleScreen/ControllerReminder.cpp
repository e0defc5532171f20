/*
 * Runs a panel that fades in, names the input device in use and follows changes of it while it is
 * up. Show subscribes to player 0's change of active controller, fills the panel once for the
 * present one and starts the fade; Hide undoes this and returns a sequence that ends with the
 * object inactive. The subscription and the fade are the state the two share, so each of them
 * clears the old ones first. The group's interactable flag tells other code whether the panel is
 * open for input.
 */
#include "ui/TitleScreen/ControllerReminder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/input/Controller.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/Util/InputConsts.h"
#include "ui/UIManager.h"

void ControllerReminder::Fields(engine::FieldIO& io) {
  io.Field("backButton", backButton);
  io.Field("openControllerMapperButton", openControllerMapperButton);
  io.Field("startGameButton", startGameButton);
  io.Field("touchControls", touchControls);
  io.Field("bestWithControllerGroup", bestWithControllerGroup);
  io.Field("unknownControllerGroup", unknownControllerGroup);
  io.Field("knownControllerGroup", knownControllerGroup);
  io.Field("controllerNameText", controllerNameText);
}

void ControllerReminder::Awake() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    // Transparent and closed to input until the fade in Show has finished.
    group->alpha = 0.0f;
    group->interactable = false;
  }
  // Authored inactive, it is first created by Show, which wants it up.
  if (!showing_) gameObject().SetActive(false);
}

void ControllerReminder::OnDestroy() {
  // Both the fade and the subscription can call back later, and the subscription's callback holds
  // a bare this, so it has to be removed with the panel.
  fade_.Kill();
  unsubscribe();
}

bool ControllerReminder::interactable() const {
  const engine::CanvasGroup* group = canvasGroup.get();
  return group && group->interactable;
}

engine::InputPlayer* ControllerReminder::player() const {
  engine::InputSystem* input = engine::InputSystem::Get();
  return input ? input->GetPlayer(InputConsts::Player::Player0) : nullptr;
}

void ControllerReminder::Show() {
  // Has to be set before the object is activated below, because Awake reads it and would otherwise
  // switch the panel off again.
  showing_ = true;
  // Calling Show twice in a row must not leave two subscriptions, of which only the last handle
  // would be known.
  unsubscribe();
  if (engine::InputPlayer* p = player()) {
    subscribedPlayer_ = p;
    controllerChanged_ = p->lastActiveControllerChanged().Subscribe(
        [this](engine::InputPlayer&, engine::Controller& controller) { fill(&controller); });
    // The event reports changes only, so the present controller is filled in by hand. It may be
    // null, which fill takes as no controller.
    fill(p->lastActiveController());
  } else {
    fill(nullptr);
  }
  engine::CanvasGroup* group = canvasGroup.get();
  if (group) group->alpha = 0.0f;
  gameObject().SetActive(true);
  if (!group) return;
  fade_.Kill();
  engine::Ref<engine::CanvasGroup> target(group);
  fade_ = engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                             [target](float a) {
                               if (engine::CanvasGroup* g = target.get()) g->alpha = a;
                             },
                             1.0f, k_FadeSeconds)
              .SetOwner(*group)
              .OnComplete([target] {
                // Input is accepted only at the end of the fade, so interactable() still returns
                // false while the panel is appearing.
                if (engine::CanvasGroup* g = target.get()) g->interactable = true;
              });
}

// The caller may wait on the returned sequence or ignore it. Input and the subscription end at
// once; the object stays active until the fade is over.
engine::Sequence ControllerReminder::Hide() {
  showing_ = false;
  engine::Sequence sequence = engine::Tweens::NewSequence();
  engine::CanvasGroup* group = canvasGroup.get();
  if (group) group->interactable = false;
  unsubscribe();
  fade_.Kill();
  engine::Ref<engine::GameObject> self(&gameObject());
  // Without a group there is nothing to fade, and the sequence holds just the callback that
  // deactivates the object.
  if (group) {
    engine::Ref<engine::CanvasGroup> target(group);
    sequence.Append(engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                                       [target](float a) {
                                         if (engine::CanvasGroup* g = target.get()) g->alpha = a;
                                       },
                                       0.0f, k_FadeSeconds));
  }
  sequence.AppendCallback([self] {
    if (engine::GameObject* g = self.get()) g->SetActive(false);
  });
  sequence.SetOwner(gameObject());
  return sequence;
}

void ControllerReminder::fill(engine::Controller* controller) {
  // Everything is switched off first, so exactly one of the four groups is chosen below whatever
  // was shown before.
  for (engine::Ref<engine::GameObject>* part :
       {&touchControls, &bestWithControllerGroup, &unknownControllerGroup, &knownControllerGroup}) {
    if (engine::GameObject* g = part->get()) g->SetActive(false);
  }
  engine::Text* name = controllerNameText.get();
  if (name) name->gameObject().SetActive(false);

  const bool touch = UIManager::instance && UIManager::instance->IsUsingTouchController();
  auto show = [](engine::Ref<engine::GameObject>& part) {
    if (engine::GameObject* g = part.get()) g->SetActive(true);
  };
  // Touch wins even when a joystick is reported. Any other device that is not a joystick, or none
  // at all, leads to the advice to use a controller.
  if (touch) {
    show(touchControls);
  } else if (controller && controller->type() == engine::ControllerType::Joystick) {
    if (name) {
      name->SetText(controller->name());
      name->gameObject().SetActive(true);
    }
    // An empty hardware GUID marks a model that was not recognised. The name is shown in both
    // cases.
    show(controller->hardwareTypeGuid().IsEmpty() ? unknownControllerGroup : knownControllerGroup);
  } else {
    show(bestWithControllerGroup);
  }
  // This runs on each fill, so a change of controller while the panel is up also moves the
  // selection back to the remapping button.
  if (UIManager::instance) UIManager::instance->SetFirstSelected(openControllerMapperButton.get());
}

void ControllerReminder::unsubscribe() {
  engine::InputSystem* input = engine::InputSystem::Get();
  // A handle of 0 stands for no subscription.
  if (input && subscribedPlayer_ && controllerChanged_ != 0 && input->GetPlayer(subscribedPlayer_->id()) == subscribedPlayer_) {
    subscribedPlayer_->lastActiveControllerChanged().Unsubscribe(controllerChanged_);
  }
  // Cleared whether or not anything was unsubscribed, so a second call finds nothing to do.
  subscribedPlayer_ = nullptr;
  controllerChanged_ = 0;
}

ENGINE_REGISTER_COMPONENT(ControllerReminder);
