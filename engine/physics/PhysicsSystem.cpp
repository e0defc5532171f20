/*
 * Adds the physics system to an engine and enrols the active bodies and colliders that already
 * exist; a repeated call returns the existing system without loading the layers again.
 */
#include "engine/physics/PhysicsSystem.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

PhysicsSystem& PhysicsSystem::Install(Engine& engine, bool loadLayers) {
  if (auto* existing = engine.GetSystem<PhysicsSystem>()) return *existing;
  if (loadLayers) PhysicsLayers::LoadDefault();
  PhysicsSystem& system = engine.AddSystem(std::make_unique<PhysicsSystem>());
  // Bodies and colliders enabled before the system existed join now, bodies first.
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  engine.objects().ForEachObject([&](GameObject& g) {
    if (g.destroyRequested()) return;
    g.GetComponents(bodies);
    g.GetComponents(colliders);
  });
  // AddCollider looks for a body already in the world, so the other order would build carried
  // colliders as static ones and then rebuild them.
  for (Rigidbody2D* b : bodies) {
    if (b->isActiveAndEnabled()) system.world_.AddBody(*b);
  }
  for (Collider2D* c : colliders) {
    if (c->isActiveAndEnabled()) system.world_.AddCollider(*c);
  }
  return system;
}

}  // namespace engine
