#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class CanvasGroup;
class LocalizedText;
class RectTransform;
}  // namespace engine

// The hub's reminder that new skins wait for their reveal: fades in and pulses until the skins
// screen has shown them. Its text names the pause button of the controller in use. Real time:
// it moves while the game is paused.
class SkinReminderUI : public engine::Component {
 public:
  static constexpr float k_FadeSeconds = 0.5f;
  static constexpr float k_PulseSeconds = 1.5f;
  static constexpr float k_PulseStrength = 0.05f;

  engine::Ref<engine::LocalizedText> skinReminderText;
  engine::Ref<engine::CanvasGroup> newSkinGroup;
  engine::Ref<engine::RectTransform> newSkinRect;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  void Toggle(bool toggleOn);
  bool shown() const { return shown_; }

 private:
  void drawText();
  void killPulses();

  bool shown_ = false;
  engine::TweenHandle fade_;
  std::vector<engine::TweenHandle> pulses_;
  std::uint64_t controllerSubscription_ = 0;
};
