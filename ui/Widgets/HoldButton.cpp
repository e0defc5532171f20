/*
 * Reads the watched action in each Update and turns the time held into a bar value from 0 to 1,
 * which SetPercent uses to decide whether the prompt has to fade. Awake collects the slider,
 * canvas group and input player first; the later calls test for them and skip the step that needs
 * a missing one. The isAnimating flag is shared by SetPercent and fadePrompt and keeps a second
 * fade from starting over a running one.
 */
#include "ui/Widgets/HoldButton.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/text/Text.h"
#include "engine/ui/Slider.h"
#include "flow/Managers/GameManager.h"

void HoldButton::Fields(engine::FieldIO& io) { io.Field("labelText", labelText); }

void HoldButton::Awake() {
  slider = GetComponent<engine::Slider>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (GameManager* manager = GameManager::instance.get()) inputPlayer = manager->InputPlayer;
  if (!slider) engine::Log::Error("HoldButton has no Slider on its object", this);
  if (!canvasGroup) engine::Log::Error("HoldButton has no CanvasGroup on its object", this);
}

// The player lives as long as the input system; without one there is nothing to read.
engine::InputPlayer* HoldButton::player() const { return engine::InputSystem::Get() ? inputPlayer : nullptr; }

void HoldButton::Start() {
  if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = 0.0f;
  if (engine::InputPlayer* p = player()) {
    controllerChanged_ = p->lastActiveControllerChanged().Subscribe([](engine::InputPlayer&, engine::Controller&) {});
  }
}

void HoldButton::Update() {
  engine::InputPlayer* p = player();
  if (p && p->GetButton(actionId)) {
    buttonDownTimer += engine::Time::deltaTime();
    // With a holdTime of 2 s, 1 s held gives 0.5 and exactly 2 s gives a full bar; the event comes
    // on the first frame past that.
    if (buttonDownTimer <= holdTime) {
      SetPercent(buttonDownTimer / holdTime);
    } else {
      // The timer restarts without waiting for a release, so a button kept down fills the bar
      // again and raises the event once more after another full hold.
      OnButtonActivated.Invoke();
      buttonDownTimer = 0.0f;
      SetPercent(0.0f);
    }
  } else {
    // A release drops the progress, so short presses do not add up to a hold.
    buttonDownTimer = 0.0f;
    SetPercent(0.0f);
  }
}

void HoldButton::SetPercent(float percent) {
  engine::Slider* bar = slider.get();
  if (!bar) return;
  bar->SetValue(std::clamp(percent, 0.0f, 1.0f));
  engine::CanvasGroup* group = canvasGroup.get();
  // A change of direction during a fade is not lost: Update calls this every frame, so the
  // opposite fade starts on the first call after the flag clears.
  if (isAnimating || !group) return;
  if (bar->value() == 0.0f && group->alpha > 0.0f) {
    fadePrompt(0.0f);
  } else if (bar->value() > 0.0f && group->alpha == 0.0f) {
    fadePrompt(1.0f);
  }
}

void HoldButton::fadePrompt(float alpha) {
  engine::CanvasGroup* group = canvasGroup.get();
  if (!group) return;
  isAnimating = true;
  // The callbacks run after this method has returned, so they hold Refs and test them instead of
  // keeping raw pointers to the group and this component.
  engine::Ref<engine::CanvasGroup> target(group);
  engine::Ref<HoldButton> self(this);
  fade_ = engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                             [target](float a) {
                               if (engine::CanvasGroup* g = target.get()) g->alpha = a;
                             },
                             alpha, 0.3f)
              .SetOwner(*group)
              .OnKill([self] {
                if (HoldButton* b = self.get()) b->isAnimating = false;
              });
}

void HoldButton::SetLabel(int newActionId, engine::LocalizedString label) {
  actionId = newActionId;
  labelMessage = std::move(label);
}

void HoldButton::OnDestroy() {
  fade_.Kill();
  // An id of 0 means that Start made no subscription, so there is none to remove.
  if (engine::InputPlayer* p = player(); p && controllerChanged_ != 0) {
    p->lastActiveControllerChanged().Unsubscribe(controllerChanged_);
  }
  controllerChanged_ = 0;
}

ENGINE_REGISTER_COMPONENT(HoldButton);
