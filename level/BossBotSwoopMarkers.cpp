/*
 * Hands one swoop's points, hit particles and cog-pull event to the engine's field pass, each
 * under a string key that data must match exactly.
 */
#include "level/BossBotSwoopMarkers.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(BossBotSwoopMarkers);

void BossBotSwoopMarkers::Fields(engine::FieldIO& io) {
  io.Field("swoopStart", swoopStart);
  io.Field("swoopMiddle", swoopMiddle);
  io.Field("swoopEnd", swoopEnd);
  io.Field("bashWall", bashWall);
  io.Field("knockedOut", knockedOut);
  io.Field("afterSwoopFollowTransform", afterSwoopFollowTransform);
  io.Field("hitParticles", hitParticles);
  io.Field("onPullCog", onPullCog);
}
