/*
 * Switches the on-screen controls between layouts, sets each stick fixed or floating, and passes
 * presses of the right stick to the hero as a held attack. Awake subscribes to that stick and
 * OnDestroy undoes it. The layout mode is not stored but read back from whether the left stick is
 * active.
 */
#include "services/TouchUIController.h"

#include <functional>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchButtonComponent.h"
#include "engine/input/TouchJoystickComponent.h"
#include "engine/input/TouchRegionComponent.h"
#include "engine/ui/RectTransform.h"
#include "flow/Managers/GameManager.h"
#include "hero/Hero.h"

namespace Velmora {

namespace {
// Accepts null, so a layout that lacks a part can still switch the others.
void setActive(const engine::Component* component, bool active) {
  if (component) component->gameObject().SetActive(active);
}
}  // namespace

void TouchUIController::Fields(engine::FieldIO& io) {
  io.Field("leftJoystick", leftJoystick);
  io.Field("rightJoystick", rightJoystick);
  io.Field("leftJoystickRegion", leftJoystickRegion);
  io.Field("rightJoystickRegion", rightJoystickRegion);
  io.Field("menuButton", menuButton);
  io.Field("menuButtonRegion", menuButtonRegion);
  io.Field("joystickLeftPos", joystickLeftPos);
  io.Field("joystickRightPos", joystickRightPos);
}

void TouchUIController::Awake() {
  if (!leftJoystick || !rightJoystick || !menuButton || !leftJoystickRegion || !rightJoystickRegion ||
      !menuButtonRegion) {
    engine::Log::Error("TouchUIController on " + gameObject().name +
                           ": the layout lacks a stick, the menu button or one of their regions",
                       this);
  }
  // Missing parts are only logged above; the right stick alone is needed to go on, since the
  // handlers attach to it.
  if (!rightJoystick) return;
  // Holding the aim stick holds the hook; the handlers go through a weak handle, since the
  // stick may outlive this layout during a teardown.
  engine::Ref<TouchUIController> self(this);
  // Remembers the stick that issued the two ids, so that OnDestroy unsubscribes from that one even
  // if rightJoystick has been changed since.
  subscribedStick_ = rightJoystick;
  touchDownId_ = rightJoystick->onTouchDown().Subscribe([self] {
    if (self) setHookHeld(true);
  });
  touchUpId_ = rightJoystick->onTouchUp().Subscribe([self] {
    if (self) setHookHeld(false);
  });
}

void TouchUIController::OnDestroy() {
  if (engine::TouchJoystickComponent* stick = subscribedStick_.get()) {
    stick->onTouchDown().Unsubscribe(touchDownId_);
    stick->onTouchUp().Unsubscribe(touchUpId_);
  }
  subscribedStick_.reset();
}

// Does nothing while there is no game manager or hero, so a press made then is not carried over to
// a hero that appears later.
void TouchUIController::setHookHeld(bool held) {
  if (!GameManager::instance) return;
  if (Hero* hero = GameManager::instance->hero.get()) hero->inputData.HoldNormalAttack = held;
}

void TouchUIController::SetTouchControlMode(TouchControllerMode mode) {
  const bool sticks = mode == TouchControllerMode::Default;
  setActive(menuButton.get(), true);
  // The button's object stays active in both modes and only its visibility changes; its region is
  // active just in the full-screen mode.
  if (menuButton) menuButton->SetVisible(sticks);
  setActive(menuButtonRegion.get(), !sticks);
  setActive(leftJoystick.get(), sticks);
  setActive(rightJoystick.get(), sticks);
  setActive(leftJoystickRegion.get(), sticks);
  setActive(rightJoystickRegion.get(), sticks);
}

// A layout without a left stick reads as Default, whatever mode was last set.
TouchControllerMode TouchUIController::Mode() const {
  return leftJoystick && !leftJoystick->gameObject().activeSelf() ? TouchControllerMode::FullScreenButton
                                                                  : TouchControllerMode::Default;
}

// The stick is found by child position, not through the leftJoystick and rightJoystick fields:
// child 0 must be the left stick and child 1 the right. The setting is recorded first, even if no
// stick is found there.
void TouchUIController::SetTouchJoystickFixed(bool isLeftJoystick, bool isFixed) {
  (isLeftJoystick ? leftFixed_ : rightFixed_) = isFixed;
  const int index = isLeftJoystick ? 0 : 1;
  engine::TouchJoystickComponent* stick = nullptr;
  if (engine::Transform* child = index < transform().childCount() ? transform().GetChild(index) : nullptr) {
    stick = child->gameObject().GetComponent<engine::TouchJoystickComponent>();
  }
  if (!stick) {
    engine::Log::Error("TouchUIController on " + gameObject().name + ": child " + std::to_string(index) +
                           " is not a touch stick; the " + (isLeftJoystick ? "left" : "right") +
                           " stick's setting is not applied",
                       this);
    return;
  }
  // One flag drives three settings: a floating stick hides when idle, jumps to the touch and
  // follows it, and a fixed one does none of these.
  const bool floating = !isFixed;
  stick->SetHideWhenIdle(floating);
  stick->SetMoveToTouchPosition(floating);
  stick->SetFollowTouch(floating);
  if (isFixed) {
    // A floating stick may have been moved by a touch, so fixing it puts it back at its configured
    // place.
    if (auto* rect = stick->gameObject().GetComponent<engine::RectTransform>())
      rect->anchoredPosition = isLeftJoystick ? joystickLeftPos : joystickRightPos;
    stick->SetVisible(true);
  } else {
    // A stick held while it turns floating stays shown until it is let go.
    stick->SetVisible(stick->isPressed());
  }
}

}  // namespace Velmora

using Velmora::TouchUIController;
ENGINE_REGISTER_COMPONENT(TouchUIController);
