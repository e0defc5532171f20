/*
 * Swaps the global gravity for this component's value in Awake and puts the saved one back in
 * OnDestroy, which does nothing if Awake never ran.
 */
#include "engine/physics/PhysicsSettings2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/physics/Physics2D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PhysicsSettings2D);

void PhysicsSettings2D::Fields(FieldIO& io) { io.Field("gravity", gravity); }

void PhysicsSettings2D::Awake() {
  replaced_ = Physics2D::gravity();
  applied_ = true;
  Physics2D::SetGravity(gravity);
}

void PhysicsSettings2D::OnDestroy() {
  if (!applied_) return;
  applied_ = false;
  Physics2D::SetGravity(replaced_);
}

}  // namespace engine
