#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ICancelHandler.h"

// Holds the pause menu's place until its entries arrive: open while enabled; disabling it closes
// it, and its object goes inactive once the exit time has passed on real time. A tap on the
// dimmed overlay, or the cancel action, resumes, so a touch-only player is never stuck paused.
class PauseScreen : public engine::Component, public engine::ICancelHandler {
 public:
  static constexpr float k_AnimTimeOut = 10.0f / 60.0f;

  engine::Ref<engine::Button> backgroundButton;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCancel(engine::BaseEventData* eventData) override;

  void ResumeGame();

 private:
  engine::TweenHandle closing_;
};
