#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/Toggle.h"

namespace engine {
class RectTransform;
}

// A toggle that can be locked: while locked, not interactable or already on, submit and click do
// nothing. Hovering selects it. Skin cards derive from it and decide what locked means.
class HoverSelectButton : public engine::Toggle, public engine::ICancelHandler {
 public:
  void Fields(engine::FieldIO& io) override;
  void Awake() override;

  virtual bool isLocked() const { return locked; }
  virtual void SetIsLocked(bool value) { locked = value; }
  // Runs after a submit or click has switched the button on.
  virtual void OnActivateButton();

  void OnSubmit(engine::BaseEventData* eventData) override;
  void OnPointerClick(engine::PointerEventData* eventData) override;
  void OnSelect(engine::BaseEventData* eventData) override;
  void OnDeselect(engine::BaseEventData* eventData) override;
  void OnPointerEnter(engine::PointerEventData* eventData) override;
  void OnPointerExit(engine::PointerEventData* eventData) override;
  void OnCancel(engine::BaseEventData* eventData) override;

 protected:
  const std::string clickSound = "event:/UI/Button onActivatePositive";
  const std::string selectSound = "event:/UI/Button onSelect";
  engine::Ref<engine::RectTransform> rect;
  const float scaleUpSize = 1.1f;
  const float animTime = 0.2f;
  bool locked = true;

 private:
  bool canActivate() const;

  engine::TweenHandle scaleTween_;
  int selectCount_ = 0;  // select handlings run, so a hover can tell whether selecting ran one
};
