#pragma once

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "level/Props/Switches/SwitchEvent.h"

// Something in the level the boss can shoot at: its event tells the level it was shot.
class BossBotShootTarget : public engine::Component {
 public:
  SwitchEvent onMekraShoot;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<BossBotShootTarget>& ops);
  void ShootMe() { onMekraShoot.Invoke(true); }
};
