#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/ISubmitHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off selectable; a click or a submit flips it. In a group, switching one on switches the
// others off, and the last one on stays on unless the group allows none.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Ref<Graphic> graphic;  // shown while on
  SceneEvent onValueChanged;  // with the new value

  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { set(value, true); }
  void SetIsOnWithoutNotify(bool value) { set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData* eventData) override;
  void OnSubmit(BaseEventData* eventData) override;

 private:
  void set(bool value, bool notify);
  void flip();
  void showGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
