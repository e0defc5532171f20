#pragma once

#include "engine/core/SceneEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/ISubmitHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A selectable that raises onClick when clicked or submitted while interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  SceneEvent onClick;

  void Fields(FieldIO& io) override;
  void OnPointerClick(PointerEventData* eventData) override;
  void OnSubmit(BaseEventData* eventData) override;

 private:
  void press();
};

}  // namespace engine
