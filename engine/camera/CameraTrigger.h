#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// A volume that notices the camera's tracked targets entering and leaving it. Derived triggers
// override EnteredTrigger and ExitedTrigger and call these first.
//
// With a 2D collider on its object the volume is that collider: a physics trigger contact with a
// collider of one of the rig's targets counts (entered on the first, exited when the last leaves).
// Without one, the volume is a box of size at the object's position plus offset, scaled by the
// object, tested each camera update against the rig's targets' midpoint.
class CameraTrigger : public Component {
 public:
  Vector2 size{2.0f, 2.0f};
  Vector2 offset{};

  void Fields(FieldIO& io) override;
  void OnDisable() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  virtual void EnteredTrigger() { inside_ = true; }
  virtual void ExitedTrigger() { inside_ = false; }
  bool isInside() const { return inside_; }

  // True when the volume is the object's collider rather than the authored box.
  bool usesCollider() const;
  Rect Volume() const;
  // The camera system's point test for this update (box volumes only).
  void Test(Vector2 point);

 private:
  static bool isCameraTarget(const Collider2D& other);
  bool inside_ = false;
  int touching_ = 0;
};

}  // namespace engine
