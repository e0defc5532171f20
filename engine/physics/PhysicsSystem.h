#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Engine;

// Joins the physics world to the frame: each physics step, after the step callbacks, it runs the
// simulation of dynamic bodies, the contact pass and the buffered contact callbacks.
class PhysicsSystem : public EngineSystem {
 public:
  // Adds the system to the engine (once) and loads the layer names and matrix from content.
  static PhysicsSystem& Install(Engine& engine, bool loadLayers = true);

  void PhysicsStep(float dt) override { world_.Step(dt); }
  PhysicsWorld& world() { return world_; }

 private:
  PhysicsWorld world_;
};

}  // namespace engine
