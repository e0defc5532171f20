#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

// Queries against the current physics world, with 32-bit layer masks. Casts return the closest
// hit; a cast that starts inside a shape hits it at distance 0. Disabled colliders are never seen.
class Physics2D {
 public:
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  static Vector2 gravity();
  static void SetGravity(Vector2 value);

  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INFINITE_DISTANCE,
                             std::uint32_t layerMask = PhysicsLayers::ALL_LAYERS, bool hitTriggers = true);
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = INFINITE_DISTANCE,
                                 std::uint32_t layerMask = PhysicsLayers::ALL_LAYERS, bool hitTriggers = true);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   std::uint32_t layerMask = PhysicsLayers::ALL_LAYERS,
                                                   bool hitTriggers = true);
  static Collider2D* OverlapCircle(Vector2 point, float radius, std::uint32_t layerMask = PhysicsLayers::ALL_LAYERS,
                                   bool hitTriggers = true);
  static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = PhysicsLayers::ALL_LAYERS,
                                  bool hitTriggers = true);

  // Contacts between the two colliders are ignored until undone.
  static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

 private:
  static Vector2& gravityValue();
};

}  // namespace engine
