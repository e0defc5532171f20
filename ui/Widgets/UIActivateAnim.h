#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

// Pops its object in when enabled and out when disabled; disabling the component plays the
// pop-out and then deactivates the object.
class UIActivateAnim : public engine::Component {
 public:
  static constexpr float duration = 0.5f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::RectTransform> rect;
  engine::Vector3 startScale{1.0f, 1.0f, 1.0f};
  float startLocalYPos = 0.0f;
};
