#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;
class TouchController;
class TouchJoystick;
class TouchRegion;

// An on-screen stick as a UI object. From its first enable (or first use) until it is destroyed
// it owns a touch stick on the input system's touch controller, writing the two named axis
// elements; while enabled it takes touches on its own rectangle and through the touch regions
// that name it. It rests at its rectangle's centre and draws the base there (or where a floating
// touch put it) and the knob pushed out by the stick's value. Disabling it lets go of a held
// touch, with its touch-up.
class TouchJoystickComponent : public Component {
 public:
  // The touch controller's element names the stick writes (up and right positive).
  std::string xElement = "Left Stick X";
  std::string yElement = "Left Stick Y";
  float radius = 100.0f;  // canvas units: the knob's full travel
  // Authored start values; at run time change them through the setters.
  bool hideWhenIdle = false;
  bool moveToTouchPosition = false;
  bool followTouch = false;
  // Children drawn for the stick, anchored at its centre; their graphics hide with it.
  Ref<RectTransform> base;
  Ref<RectTransform> knob;

  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void SetHideWhenIdle(bool value);
  void SetMoveToTouchPosition(bool value);
  void SetFollowTouch(bool value);
  bool visible() const;
  void SetVisible(bool value);
  bool isPressed() const;
  Vector2 value() const;

  // Raised by the stick, also when disabling it lets go of a touch.
  Event<>& onTouchDown() { return onTouchDown_; }
  Event<>& onTouchUp() { return onTouchUp_; }

  // The input library's stick, registered on first use; nullptr without an input system or
  // with an element name the touch controller lacks.
  TouchJoystick* joystick();

 private:
  void syncToScreen();
  void showGraphics(bool shown);

  TouchController* owner_ = nullptr;
  TouchJoystick* joystick_ = nullptr;
  TouchRegion* ownRegion_ = nullptr;
  bool visible_ = true;  // while no stick is registered
  bool reported_ = false;
  Subscription downForward_;
  Subscription upForward_;
  Event<> onTouchDown_;
  Event<> onTouchUp_;
};

}  // namespace engine
