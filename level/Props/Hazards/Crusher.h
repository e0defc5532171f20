#pragma once

#include <string>

#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "level/Props/Platforms/MovingObject.h"

namespace engine {
class ParticleSystem;
struct Collision2D;
}  // namespace engine

// A press that travels its route like any waypoint mover and kills a character it pins: against
// a wall on both sides, or from above while the character stands on the ground. Its waypoint
// events play its extend, hit and retract effects.
class Crusher : public MovingObject {
 public:
  engine::Ref<engine::ParticleSystem> smashParticles;
  std::string extendSound;
  std::string hitSound;
  std::string retractSound;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<Crusher>& ops);

  void OnCollisionStay2D(const engine::Collision2D& collision) override;

  void PlayExtendSound();
  void PlayHitEvent();
  void PlayRetractSound();
};
