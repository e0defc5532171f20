#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

namespace engine {

class RectTransform;
class TouchButtonComponent;
class TouchController;
class TouchJoystickComponent;
class TouchRegion;

// A UI rectangle that takes touches for one on-screen stick or button: a touch region on the
// input system's touch controller from its first enable until it is destroyed, taking touches
// only while it is enabled, its screen rectangle kept to the object's rect transform.
class TouchRegionComponent : public Component {
 public:
  Ref<TouchJoystickComponent> joystick;
  Ref<TouchButtonComponent> button;
  int priority = 0;  // higher takes a touch before lower where regions overlap

  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The input library's region, or nullptr without an input system or a target.
  TouchRegion* region() const { return region_; }

  // A rect transform's bounds on the screen: pixels, y down, as of the last layout.
  static Rect ScreenRectOf(const RectTransform& rect);

 private:
  void ensureRegistered();
  void syncRect();

  TouchController* owner_ = nullptr;
  TouchRegion* region_ = nullptr;
  bool reported_ = false;
};

}  // namespace engine
