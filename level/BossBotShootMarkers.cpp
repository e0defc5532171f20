/*
 * Hands one volley's points, timings and target list to the engine's field pass under string keys.
 */
#include "level/BossBotShootMarkers.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "level/BossBotShootTarget.h"

ENGINE_REGISTER_COMPONENT(BossBotShootMarkers);

void BossBotShootMarkers::Fields(engine::FieldIO& io) {
  // The key repeats the member's spelling; data using this key stops matching if either is
  // respelled alone here.
  io.Field("followPositionTransfrom", followPositionTransfrom);
  io.Field("laserWarmupTime", laserWarmupTime);
  io.Field("laserActiveTime", laserActiveTime);
  io.Field("targetsToShoot", targetsToShoot);
  io.Field("timeBetweenTargets", timeBetweenTargets);
  io.Field("afterShootFollowTransform", afterShootFollowTransform);
}
