/*
 * Updates the enabled rigs with the frame's time, then tests the enabled triggers against the
 * target midpoint of the first enabled rig.
 */
#include "engine/camera/CameraSystem.h"

#include <memory>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraTrigger.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

CameraSystem& CameraSystem::Install(Engine& engine) {
  if (auto* existing = engine.GetSystem<CameraSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<CameraSystem>());
}

void CameraSystem::UpdateCamera() {
  const float dt = Time::deltaTime();
  CameraRig* first = nullptr;
  World::FindObjectsOfType<CameraRig>(rigs_);
  for (CameraRig* rig : rigs_) {
    if (!rig->enabled()) continue;
    if (!first) first = rig;
    rig->UpdateRig(dt);
  }
  if (!first) return;
  bool anyTarget = false;
  for (const auto& t : first->cameraTargets()) anyTarget = anyTarget || t->alive();
  // With no live target the midpoint falls back to the camera's own position, so the test is
  // skipped and box triggers keep their state.
  if (!anyTarget) return;
  const Vector2 point = first->TargetsMidPoint();
  World::FindObjectsOfType<CameraTrigger>(triggers_);
  for (CameraTrigger* trigger : triggers_) {
    if (trigger->enabled()) trigger->Test(point);
  }
}

}  // namespace engine
