#pragma once

#include "engine/core/OperationTable.h"
#include "level/Props/Hazards/Conductor.h"
#include "level/Props/Switches/SwitchEvent.h"

// A conductor that reports being powered: true when it lights, false once its charge runs out,
// or, when permanent, true once for good.
class ConductorSwitch : public Conductor {
 public:
  SwitchEvent switchTriggered;
  bool isPermanent = false;
  bool isTriggered = false;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<ConductorSwitch>& ops);
  void startStep() override;
  void updateStep() override;
};
