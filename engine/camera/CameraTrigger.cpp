/*
 * Tracks whether the camera's targets are in a volume by one of two routes: counted physics
 * contacts, or a point test against a box. Both share inside_, which the base EnteredTrigger and
 * ExitedTrigger set, so an override that skips the base is called again on later tests.
 */
#include "engine/camera/CameraTrigger.h"

#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraTrigger);

void CameraTrigger::Fields(FieldIO& io) {
  io.Field("size", size);
  io.Field("offset", offset);
}

void CameraTrigger::OnDisable() {
  // Contact exits are ignored while disabled, so the count restarts from zero here.
  touching_ = 0;
  if (inside_) ExitedTrigger();
}

bool CameraTrigger::usesCollider() const { return GetComponent<Collider2D>() != nullptr; }

bool CameraTrigger::isCameraTarget(const Collider2D& other) {
  const CameraRig* rig = CameraRig::Find();
  if (!rig) return false;
  for (const auto& t : rig->cameraTargets()) {
    const GameObject* g = t->targetTransform.get();
    if (g && (g == &other.gameObject() || g == &other.bodyObject())) return true;
  }
  return false;
}

void CameraTrigger::OnTriggerEnter2D(Collider2D& other) {
  if (!isActiveAndEnabled() || !isCameraTarget(other)) return;
  // With two target colliders in contact, only the first enters; the exit waits until both have
  // left.
  if (++touching_ == 1 && !inside_) EnteredTrigger();
}

void CameraTrigger::OnTriggerExit2D(Collider2D& other) {
  if (!isActiveAndEnabled() || touching_ == 0 || !isCameraTarget(other)) return;
  if (--touching_ == 0 && inside_) ExitedTrigger();
}

Rect CameraTrigger::Volume() const {
  const Vector3 scale = transform().lossyScale();
  // Absolute values keep the box's width and height positive when the object is mirrored by a
  // negative scale.
  const Vector2 s{std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)};
  const Vector2 centre = transform().TransformPoint(Vector3(offset)).xy();
  return {centre.x - s.x * 0.5f, centre.y - s.y * 0.5f, s.x, s.y};
}

void CameraTrigger::Test(Vector2 point) {
  if (usesCollider()) return;
  const bool now = Volume().Contains(point);
  if (now && !inside_) EnteredTrigger();
  else if (!now && inside_) ExitedTrigger();
}

}  // namespace engine
