#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/AxisEventData.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IMoveHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/Navigation.h"

namespace engine {

// A UI element that can be selected, navigated to and from, and pressed; it tints its target
// graphic by state. Derived types override the handlers and call the base first.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
 public:
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
  enum class Transition { None = 0, ColorTint = 1 };

  bool interactable = true;
  Navigation navigation;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  void Fields(FieldIO& io) override;
  void Awake() override;
  void OnDisable() override;

  // Interactable here and in every canvas group above, and active and enabled.
  virtual bool IsInteractable() const;
  // Makes this the event system's selection.
  virtual void Select();
  SelectionState currentSelectionState() const;
  // Applies the state's tint now (the UI system also does it every frame).
  void RefreshState();

  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;
  // The best interactable selectable in a direction (screen space, y up), from this one's edge.
  Selectable* FindSelectable(Vector2 direction) const;

  void OnPointerEnter(PointerEventData* eventData) override;
  void OnPointerExit(PointerEventData* eventData) override;
  void OnPointerDown(PointerEventData* eventData) override;
  void OnPointerUp(PointerEventData* eventData) override;
  void OnSelect(BaseEventData* eventData) override;
  void OnDeselect(BaseEventData* eventData) override;
  void OnMove(AxisEventData* eventData) override;

 protected:
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return hasSelection_; }
  void navigate(AxisEventData* eventData, Selectable* target);

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace engine
