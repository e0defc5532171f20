#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "services/TouchControllerMode.h"

namespace engine {
class TouchButtonComponent;
class TouchJoystickComponent;
class TouchRegionComponent;
}  // namespace engine

namespace Velmora {

// The on-screen controls of the phone build: a move stick, an aim stick that also holds the
// hook while touched, and the menu button, in one of two layouts. The layout's first child is
// the left stick and its second the right stick; the fixed or floating switch finds them so.
class TouchUIController : public engine::Component {
 public:
  engine::Ref<engine::TouchJoystickComponent> leftJoystick;
  engine::Ref<engine::TouchJoystickComponent> rightJoystick;
  engine::Ref<engine::TouchRegionComponent> leftJoystickRegion;
  engine::Ref<engine::TouchRegionComponent> rightJoystickRegion;
  engine::Ref<engine::TouchButtonComponent> menuButton;
  engine::Ref<engine::TouchRegionComponent> menuButtonRegion;
  // Where the fixed sticks sit, in canvas units from each stick's anchor.
  engine::Vector2 joystickLeftPos{200.0f, 120.0f};
  engine::Vector2 joystickRightPos{-200.0f, 120.0f};

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  void SetTouchControlMode(TouchControllerMode mode);
  TouchControllerMode Mode() const;
  void SetTouchJoystickFixed(bool isLeftJoystick, bool isFixed);
  // The last fixed or floating choice for a stick (the settings' defaults until one is made).
  bool joystickFixed(bool isLeftJoystick) const { return isLeftJoystick ? leftFixed_ : rightFixed_; }

 private:
  static void setHookHeld(bool held);

  bool leftFixed_ = true;
  bool rightFixed_ = false;
  // Kept by id beside the weak handle: the stick may go first.
  engine::Ref<engine::TouchJoystickComponent> subscribedStick_;
  engine::Event<>::Id touchDownId_ = 0;
  engine::Event<>::Id touchUpId_ = 0;
};

}  // namespace Velmora
