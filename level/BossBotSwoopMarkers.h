#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

// One swoop attack of the boss: the points it dives through, the wall it crashes into, where it
// hangs stunned, and what it follows when a cog pull cuts the swoop off.
class BossBotSwoopMarkers : public engine::Component {
 public:
  engine::Ref<engine::GameObject> swoopStart;
  engine::Ref<engine::GameObject> swoopMiddle;
  engine::Ref<engine::GameObject> swoopEnd;
  engine::Ref<engine::GameObject> bashWall;
  engine::Ref<engine::GameObject> knockedOut;
  engine::Ref<engine::GameObject> afterSwoopFollowTransform;
  engine::Ref<engine::ParticleSystem> hitParticles;
  SwitchEvent onPullCog;

  void Fields(engine::FieldIO& io) override;
};
