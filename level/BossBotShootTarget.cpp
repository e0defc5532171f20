/*
 * Exposes the target's event as a field and ShootMe as a named operation, which raises that event
 * with true.
 */
#include "level/BossBotShootTarget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"

ENGINE_REGISTER_COMPONENT(BossBotShootTarget);

void BossBotShootTarget::Fields(engine::FieldIO& io) { io.Field("onMekraShoot", onMekraShoot); }

void BossBotShootTarget::RegisterOperations(engine::OperationTable<BossBotShootTarget>& ops) {
  ops.Add("ShootMe", &BossBotShootTarget::ShootMe);
}
