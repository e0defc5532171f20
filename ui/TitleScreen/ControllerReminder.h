#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class CanvasGroup;
class Controller;
class GameObject;
class InputPlayer;
class Text;
}  // namespace engine

// A panel that names the input in use (touch, a known or unknown controller, or advice to use
// one) before a new game, with a way into the control remapping. Hidden when created.
class ControllerReminder : public engine::Component {
 public:
  static constexpr float k_FadeSeconds = 0.3f;

  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Button> openControllerMapperButton;
  engine::Ref<engine::Button> startGameButton;
  engine::Ref<engine::GameObject> touchControls;
  engine::Ref<engine::GameObject> bestWithControllerGroup;
  engine::Ref<engine::GameObject> unknownControllerGroup;
  engine::Ref<engine::GameObject> knownControllerGroup;
  engine::Ref<engine::Text> controllerNameText;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  void Show();
  engine::Sequence Hide();
  // The group exists and is interactable.
  bool interactable() const;

 private:
  void fill(engine::Controller* controller);
  void unsubscribe();
  engine::InputPlayer* player() const;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::TweenHandle fade_;
  unsigned long long controllerChanged_ = 0;
  engine::InputPlayer* subscribedPlayer_ = nullptr;
  bool showing_ = false;
};
