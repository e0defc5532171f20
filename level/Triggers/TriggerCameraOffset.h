#pragma once

#include "engine/camera/CameraTrigger.h"

// Shifts the camera's framing while the hero is inside: the rig's offsets become this volume's,
// and with resetOnExit the ones found on entry come back when the hero leaves.
class TriggerCameraOffset : public engine::CameraTrigger {
 public:
  float xOffset = 0.0f;  // fractions of the half view, -1..1
  float yOffset = 0.0f;
  bool resetOnExit = false;

  float origXOffset = 0.0f;
  float origYOffset = 0.0f;

  void Fields(engine::FieldIO& io) override;
  void EnteredTrigger() override;
  void ExitedTrigger() override;
};
