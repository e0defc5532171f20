/*
 * Turns a conductor's power state into switch events. Each update runs the conductor's own step
 * first, then compares the fresh state with isTriggered and reports only changes.
 */
#include "level/Props/Hazards/ConductorSwitch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"

void ConductorSwitch::Fields(engine::FieldIO& io) {
  Conductor::Fields(io);
  io.Field("switchTriggered", switchTriggered);
  io.Field("isPermanent", isPermanent);
}

void ConductorSwitch::RegisterOperations(engine::OperationTable<ConductorSwitch>& ops) {
  ops.Add<bool>("SetAlwaysOn", &Conductor::SetAlwaysOn);
  ops.Add("ToggleAlwaysOn", &Conductor::ToggleAlwaysOn);
  ops.Add("StopElectrifying", &Conductor::StopElectrifying);
}

void ConductorSwitch::startStep() {
  if (switchTriggered.GetPersistentEventCount() == 0) {
    engine::Log::Warning("Switch has no event listeners. Nothing will happen when this switch is triggered!",
                         this);
  }
  Conductor::startStep();
}

void ConductorSwitch::updateStep() {
  // Must come first: isEnabled starts out true, and this step is what darkens an uncharged
  // conductor before its state is read as a trigger.
  Conductor::updateStep();
  if (!isTriggered && powered()) {
    isTriggered = true;
    switchTriggered.Invoke(true);
    // Holding alwaysOn stops the charge from running down. Even if power is cut later, the branch
    // below excludes permanent switches, so no false is sent.
    if (isPermanent) alwaysOn = true;
  } else if (isTriggered && !isPermanent && !powered()) {
    isTriggered = false;
    switchTriggered.Invoke(false);
  }
}

ENGINE_REGISTER_COMPONENT_DERIVED(ConductorSwitch, Conductor);
