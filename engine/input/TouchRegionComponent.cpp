/*
 * Keeps a region on the touch controller in step with this object's rectangle. The first
 * successful enable resolves the targets and adds the region; each LateUpdate then copies the
 * rectangle and priority into it. owner_ remembers which controller made the region, so disable
 * and destroy leave region_ alone once that controller is not the installed one.
 */
#include "engine/input/TouchRegionComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButtonComponent.h"
#include "engine/input/TouchController.h"
#include "engine/input/TouchJoystickComponent.h"
#include "engine/input/TouchRegion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TouchRegionComponent);

void TouchRegionComponent::Fields(FieldIO& io) {
  io.Field("joystick", joystick);
  io.Field("button", button);
  io.Field("priority", priority);
}

Rect TouchRegionComponent::ScreenRectOf(const RectTransform& rect) {
  const Rect r = rect.rect();
  // Passes two opposite corners: a rectangle at (10, 20) sized 100 by 50 gives (10, 20) and (110,
  // 70).
  return UISystem::LocalToScreenBounds(rect, {r.x, r.y}, {r.x + r.width, r.y + r.height});
}

void TouchRegionComponent::ensureRegistered() {
  if (region_ || reported_) return;
  InputSystem* input = InputSystem::Get();
  if (!input) return;
  // Asking the component for its stick registers it if needed, so either object may be enabled
  // first.
  TouchJoystick* stick = joystick ? joystick->joystick() : nullptr;
  TouchButton* target = button ? button->button() : nullptr;
  // One working target is enough. Having none is final, since reported_ blocks later attempts,
  // while a missing input system lets the next enable try again.
  if (!stick && !target) {
    reported_ = true;
    Log::Error("TouchRegionComponent on " + gameObject().name +
                   ": names no working touch stick or button; it takes no touches",
               this);
    return;
  }
  owner_ = &input->touchController();
  region_ = &owner_->AddRegion({}, stick, target);
  region_->priority = priority;
  region_->SetActive(enabled() && gameObject().activeInHierarchy());
}

void TouchRegionComponent::OnEnable() {
  ensureRegistered();
  if (!region_) return;
  // The rectangle may not have been laid out while the object was off.
  if (UISystem* ui = UISystem::Get()) ui->Layout();
  // Comes before the region is turned back on, so it does not take touches at the place it had
  // when disabled.
  syncRect();
  region_->SetActive(true);
}

void TouchRegionComponent::OnDisable() {
  InputSystem* input = InputSystem::Get();
  if (region_ && input && &input->touchController() == owner_) region_->SetActive(false);
}

void TouchRegionComponent::LateUpdate() {
  if (region_) syncRect();
}

void TouchRegionComponent::OnDestroy() {
  InputSystem* input = InputSystem::Get();
  if (region_ && input && &input->touchController() == owner_) owner_->RemoveRegion(region_);
  region_ = nullptr;
  owner_ = nullptr;
}

void TouchRegionComponent::syncRect() {
  // Without a rect transform the region keeps the rectangle it has.
  if (auto* rect = gameObject().GetComponent<RectTransform>()) region_->rect = ScreenRectOf(*rect);
  region_->priority = priority;
}

}  // namespace engine
