#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/locale/LocalizedString.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class CanvasGroup;
class InputPlayer;
class Slider;
class Text;
}  // namespace engine

// A hold-to-activate prompt: holding the watched action fills the bar, and a hold longer than
// holdTime raises OnButtonActivated. The prompt fades in while the bar fills and out when it empties.
class HoldButton : public engine::Component {
 public:
  engine::Event<> OnButtonActivated;
  engine::Ref<engine::Text> labelText;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetLabel(int newActionId, engine::LocalizedString label);
  void SetPercent(float percent);

  int watchedAction() const { return actionId; }
  const engine::LocalizedString& label() const { return labelMessage; }
  float heldSeconds() const { return buttonDownTimer; }

 private:
  engine::InputPlayer* player() const;
  void fadePrompt(float alpha);

  engine::LocalizedString labelMessage;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::InputPlayer* inputPlayer = nullptr;  // the input system owns it
  float holdTime = 2.0f;
  float buttonDownTimer = 0.0f;
  int actionId = 0;
  bool isAnimating = false;
  engine::TweenHandle fade_;
  unsigned long long controllerChanged_ = 0;
};
