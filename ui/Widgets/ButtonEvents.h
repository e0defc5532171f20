/*
 * Declares a component that sits beside a Selectable and receives seven kinds of UI event through
 * the engine's handler interfaces. The sounds are set per instance through Fields, while the size
 * and timing are fixed constants. The handlers animate through scaleTo and its one tween handle;
 * OnDisable bypasses it and resets the scale at once.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/ISubmitHandler.h"

namespace engine {
class RectTransform;
class Selectable;
}  // namespace engine

// Sound and scale feedback beside a selectable: it grows while hovered or selected and passes
// select and cancel on to the screen above it.
class ButtonEvents : public engine::Component,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler,
                     public engine::IPointerClickHandler,
                     public engine::ISelectHandler,
                     public engine::IDeselectHandler,
                     public engine::ISubmitHandler,
                     public engine::ICancelHandler {
 public:
  std::string mouseHoverSound;
  std::string selectSound;
  // Shared by pointer click and submit, so both ways of pressing sound the same.
  std::string clickSound;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnPointerEnter(engine::PointerEventData* eventData) override;
  void OnPointerExit(engine::PointerEventData* eventData) override;
  void OnPointerClick(engine::PointerEventData* eventData) override;
  void OnSelect(engine::BaseEventData* eventData) override;
  void OnDeselect(engine::BaseEventData* eventData) override;
  void OnSubmit(engine::BaseEventData* eventData) override;
  void OnCancel(engine::BaseEventData* eventData) override;

 private:
  bool interactable() const;
  void scaleTo(float scale);

  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::Selectable> selectable;
  // Scale asked for on hover and select; exit, deselect and disable go back to 1.0, so the widget
  // grows by a tenth.
  const float scaleUpSize = 1.1f;
  const float animTime = 0.2f;
  // Kept between events so that OnDisable can stop the animation before it resets the scale.
  engine::TweenHandle scaleTween_;
};
