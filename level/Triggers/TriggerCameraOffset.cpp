/*
 * Swaps the camera rig's two offsets on entry and can put the previous ones back on exit. The rig
 * is looked up anew both times, and without one nothing changes.
 */
#include "level/Triggers/TriggerCameraOffset.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

ENGINE_REGISTER_COMPONENT_DERIVED(TriggerCameraOffset, CameraTrigger);

void TriggerCameraOffset::Fields(engine::FieldIO& io) {
  engine::CameraTrigger::Fields(io);
  io.Field("xOffset", xOffset);
  io.Field("yOffset", yOffset);
  io.Field("resetOnExit", resetOnExit);
}

void TriggerCameraOffset::EnteredTrigger() {
  engine::CameraTrigger::EnteredTrigger();
  engine::CameraRig* rig = engine::CameraRig::Find();
  if (!rig) return;
  // Must be read before the overwrite below. What comes back is the value in force at this entry,
  // not a default: with 0.2 found and 0.5 set, the exit restores 0.2.
  origXOffset = rig->offsetX;
  origYOffset = rig->offsetY;
  rig->offsetX = xOffset;
  rig->offsetY = yOffset;
}

void TriggerCameraOffset::ExitedTrigger() {
  engine::CameraTrigger::ExitedTrigger();
  if (!resetOnExit) return;
  engine::CameraRig* rig = engine::CameraRig::Find();
  if (!rig) return;
  rig->offsetX = origXOffset;
  rig->offsetY = origYOffset;
}
