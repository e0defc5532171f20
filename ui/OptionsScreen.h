#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ICancelHandler.h"

// Holds the options menu's place until its settings arrive: a panel that opens by activation and
// closes with its back button or the cancel action, raising the close event and saving the
// settings as the full screen does, so whoever opened it gets its screen back.
class OptionsScreen : public engine::Component, public engine::ICancelHandler {
 public:
  engine::Ref<engine::Button> backButton;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnCancel(engine::BaseEventData* eventData) override;

  void CloseOptionsMenu();
};
