#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class CharacterActor;
class KinematicPlatform;

// The kinematic character simulation, stepped by hand once per physics step. One step:
// platforms compute their moves, the actors' behaviours run (reading the last move's results),
// platforms reach their poses, then each actor is carried, pushed out of what moved into it,
// moved by its velocity with collide-and-slide, and probes for ground.
// Actors and platforms join when enabled and leave when disabled, safely during a step.
class CharacterSimulation : public Component {
 public:
  void Step(float dt);

  static void Register(CharacterActor& actor);
  static void Unregister(CharacterActor& actor);
  static void Register(KinematicPlatform& platform);
  static void Unregister(KinematicPlatform& platform);
  static std::vector<KinematicPlatform*> Platforms();
  static std::vector<CharacterActor*> Actors();

 private:
  static std::vector<Ref<CharacterActor>>& actors();
  static std::vector<Ref<KinematicPlatform>>& platforms();

  // Step's lists, kept for their room.
  std::vector<Ref<KinematicPlatform>> stepPlatforms_;
  std::vector<Ref<CharacterActor>> stepActors_;
  std::vector<KinematicPlatform*> movedPlatforms_;
};

}  // namespace engine
