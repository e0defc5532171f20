/*
 * Ties a stick on the touch controller to a UI object. The first call of joystick() adds the stick
 * and a region that routes to it, and forwards the stick's events to this component's own. From
 * then on syncToScreen runs on enable and each LateUpdate, passing the laid-out rectangle to the
 * stick in pixels and the stick's value back to the pictures in canvas units. The pointers belong
 * to owner_, so disable and destroy check that this controller is still installed before using
 * them.
 */
#include "engine/input/TouchJoystickComponent.h"

#include <functional>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DynamicCastCache.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchController.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchRegion.h"
#include "engine/input/TouchRegionComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TouchJoystickComponent);

namespace {
// Gives screen pixels per canvas unit, or 1 when the object has no root canvas.
float screenScaleOf(const GameObject& object) {
  const Canvas* canvas = UISystem::RootCanvasOf(object);
  return canvas ? canvas->scaleFactor() : 1.0f;
}

// Only a touch controller of the running input system is still there to be told.
bool stillInstalled(const TouchController* owner) {
  InputSystem* input = InputSystem::Get();
  return owner && input && &input->touchController() == owner;
}
}  // namespace

void TouchJoystickComponent::Fields(FieldIO& io) {
  io.Field("xElement", xElement);
  io.Field("yElement", yElement);
  io.Field("radius", radius);
  io.Field("hideWhenIdle", hideWhenIdle);
  io.Field("moveToTouchPosition", moveToTouchPosition);
  io.Field("followTouch", followTouch);
  io.Field("base", base);
  io.Field("knob", knob);
}

TouchJoystick* TouchJoystickComponent::joystick() {
  // A wrong element name is final: reported_ stops later calls from searching and logging again. A
  // missing input system is not recorded, so the next call tries again.
  if (joystick_ || reported_) return joystick_;
  InputSystem* input = InputSystem::Get();
  if (!input) return nullptr;
  TouchController& touch = input->touchController();
  const ControllerElement* x = touch.FindElement(xElement);
  const ControllerElement* y = touch.FindElement(yElement);
  if (!x || !y) {
    reported_ = true;
    // Names one element only; when both are missing, it is the X one.
    Log::Error("TouchJoystickComponent on " + gameObject().name + ": the touch controller has no element \"" +
                   (x ? yElement : xElement) + "\"; the stick does nothing",
               this);
    return nullptr;
  }
  owner_ = &touch;
  joystick_ = &touch.AddJoystick(x->id, y->id);
  joystick_->hideWhenIdle = hideWhenIdle;
  joystick_->moveToTouchPosition = moveToTouchPosition;
  joystick_->followTouch = followTouch;
  if (hideWhenIdle) visible_ = false;  // an idle floating stick starts hidden
  joystick_->visible = visible_;
  // The stick is told before anything that might be gone: forwarding keeps our listeners ours.
  downForward_ =
      Subscription(joystick_->onTouchDown(), std::function<void()>([this] { onTouchDown_.Invoke(); }));
  upForward_ = Subscription(joystick_->onTouchUp(), std::function<void()>([this] { onTouchUp_.Invoke(); }));
  // The region starts with an empty rectangle and gets its real one from syncToScreen.
  ownRegion_ = &touch.AddRegion({}, joystick_, nullptr);
  // A region component may ask for the stick before this component is enabled, so the state is
  // read from the object instead of being assumed on.
  joystick_->SetActive(enabled() && gameObject().activeInHierarchy());
  ownRegion_->SetActive(joystick_->active());
  return joystick_;
}

void TouchJoystickComponent::OnEnable() {
  TouchJoystick* stick = joystick();
  if (!stick) return;
  // The rectangle may not have been laid out while the object was off.
  if (UISystem* ui = UISystem::Get()) ui->Layout();
  stick->SetActive(true);
  ownRegion_->SetActive(true);
  syncToScreen();
}

void TouchJoystickComponent::OnDisable() {
  // Tests joystick_ and does not call joystick(), so disabling never registers a stick.
  if (!joystick_ || !stillInstalled(owner_)) return;
  joystick_->SetActive(false);
  ownRegion_->SetActive(false);
}

void TouchJoystickComponent::LateUpdate() {
  if (joystick_) syncToScreen();
}

void TouchJoystickComponent::OnDestroy() {
  if (!joystick_) return;
  if (stillInstalled(owner_)) {
    // Runs while the forwards are still connected, so the touch-up of a held touch reaches this
    // component's listeners. Resetting them first would lose it.
    joystick_->SetActive(false);
    downForward_.Reset();
    upForward_.Reset();
    // The region goes before the stick it points to.
    owner_->RemoveRegion(ownRegion_);
    owner_->RemoveJoystick(joystick_);
  } else {
    // The controller that owned the stick is no longer the installed one, so nothing here may
    // follow joystick_ or ownRegion_.
    downForward_.Release();
    upForward_.Release();
  }
  joystick_ = nullptr;
  ownRegion_ = nullptr;
  owner_ = nullptr;
}

void TouchJoystickComponent::SetHideWhenIdle(bool value) {
  hideWhenIdle = value;
  if (joystick_) joystick_->hideWhenIdle = value;
}

void TouchJoystickComponent::SetMoveToTouchPosition(bool value) {
  moveToTouchPosition = value;
  if (joystick_) joystick_->moveToTouchPosition = value;
}

void TouchJoystickComponent::SetFollowTouch(bool value) {
  followTouch = value;
  if (joystick_) joystick_->followTouch = value;
}

// A registered stick shows and hides itself with hideWhenIdle, so its own flag is the one to read;
// visible_ answers only before there is a stick.
bool TouchJoystickComponent::visible() const { return joystick_ ? joystick_->visible : visible_; }

void TouchJoystickComponent::SetVisible(bool value) {
  visible_ = value;
  if (joystick_) joystick_->visible = value;
  showGraphics(value);
}

bool TouchJoystickComponent::isPressed() const { return joystick_ && joystick_->isPressed(); }

Vector2 TouchJoystickComponent::value() const { return joystick_ ? joystick_->value() : Vector2{}; }

// Screen pixels for the stick, canvas units for its pictures: the rest place and the radius
// follow the layout (and so the screen size); a held stick keeps the centre its touch gave it.
void TouchJoystickComponent::syncToScreen() {
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  const float scale = screenScaleOf(gameObject());
  // A radius of 100 canvas units at scale 2 gives the stick 200 pixels.
  joystick_->radius = radius * scale;
  ownRegion_->rect = TouchRegionComponent::ScreenRectOf(*rect);
  const Vector2 rest = rect->rect().center();
  Vector2 baseOffset;
  // The stick's centre is in pixels and may have moved with the touch, so it is converted back to
  // local units to place the base. If the conversion fails, the base stays at rest.
  if (joystick_->isPressed()) {
    Vector2 local;
    if (UISystem::ScreenToLocal(*rect, joystick_->center, local)) baseOffset = local - rest;
  } else {
    // Worked out again on each idle pass, which also brings a stick home after a floating touch
    // ends.
    joystick_->center = UISystem::LocalToScreen(*rect, rest);
  }
  if (base) base->anchoredPosition = baseOffset;
  // Uses the canvas radius, not the pixel one: a value of (0.6, 0.8) with radius 100 and the base
  // at rest puts the knob at (60, 80).
  if (knob) knob->anchoredPosition = baseOffset + joystick_->value() * radius;
  showGraphics(joystick_->visible);
}

void TouchJoystickComponent::showGraphics(bool shown) {
  for (const Ref<RectTransform>& part : {base, knob}) {
    if (!part) continue;
    // Called every frame: the components are walked in place rather than gathered in a list.
    for (const auto& component : part->gameObject().components()) {
      if (component->destroyRequested()) continue;
      auto* graphic = DynamicCastCache::Cast<Graphic>(component.get());
      if (graphic && graphic->enabled() != shown) graphic->SetEnabled(shown);
    }
  }
}

}  // namespace engine
