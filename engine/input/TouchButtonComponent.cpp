/*
 * Ties an on-screen UI object to a touch button and a touch region on the input system's touch
 * controller. button() registers both on first use, and syncToScreen then keeps the region's
 * rectangle and the graphics in step with the object, on enable and in each LateUpdate. The touch
 * controller owns the button and the region; the component holds plain pointers and checks that
 * the controller is still the installed one before it uses them to disable or remove.
 */
#include "engine/input/TouchButtonComponent.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchController.h"
#include "engine/input/TouchRegion.h"
#include "engine/input/TouchRegionComponent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TouchButtonComponent);

namespace {
// Compares addresses only and never reads through owner, so it may be asked about a controller
// that is already gone.
bool stillInstalled(const TouchController* owner) {
  InputSystem* input = InputSystem::Get();
  return owner && input && &input->touchController() == owner;
}
}  // namespace

void TouchButtonComponent::Fields(FieldIO& io) {
  io.Field("element", element);
  io.Field("visible", visible);
}

TouchButton* TouchButtonComponent::button() {
  // An unknown element name is remembered in reported_, so the error is logged once and the lookup
  // is not repeated. A missing input system is not remembered, and a later call tries again.
  if (button_ || reported_) return button_;
  InputSystem* input = InputSystem::Get();
  if (!input) return nullptr;
  TouchController& touch = input->touchController();
  const ControllerElement* found = touch.FindElement(element);
  if (!found) {
    reported_ = true;
    Log::Error("TouchButtonComponent on " + gameObject().name + ": the touch controller has no element \"" +
                   element + "\"; the button does nothing",
               this);
    return nullptr;
  }
  owner_ = &touch;
  button_ = &touch.AddButton(found->id);
  button_->visible = visible;
  // The region gets its real rectangle from syncToScreen.
  ownRegion_ = &touch.AddRegion({}, nullptr, button_);
  ownRegion_->priority = k_OwnRegionPriority;
  button_->SetActive(enabled() && gameObject().activeInHierarchy());
  ownRegion_->SetActive(button_->active() && visible);
  return button_;
}

void TouchButtonComponent::OnEnable() {
  TouchButton* b = button();
  if (!b) return;
  // The rectangle may not have been laid out while the object was off.
  if (UISystem* ui = UISystem::Get()) ui->Layout();
  b->SetActive(true);
  syncToScreen();
}

void TouchButtonComponent::OnDisable() {
  // Uses button_ rather than button(), so disabling never registers a button.
  if (!button_ || !stillInstalled(owner_)) return;
  button_->SetActive(false);
  ownRegion_->SetActive(false);
}

void TouchButtonComponent::LateUpdate() {
  if (button_) syncToScreen();
}

void TouchButtonComponent::OnDestroy() {
  if (button_ && stillInstalled(owner_)) {
    owner_->RemoveRegion(ownRegion_);
    owner_->RemoveButton(button_);
  }
  button_ = nullptr;
  ownRegion_ = nullptr;
  owner_ = nullptr;
}

void TouchButtonComponent::SetVisible(bool value) {
  visible = value;
  if (button_) {
    button_->visible = value;
    syncToScreen();
  } else {
    // With no button yet, only the graphics change; button() copies visible when it registers one.
    showGraphics(value);
  }
}

bool TouchButtonComponent::isPressed() const { return button_ && button_->isPressed(); }

void TouchButtonComponent::syncToScreen() {
  // Without a RectTransform the region keeps the rectangle it had.
  if (auto* rect = gameObject().GetComponent<RectTransform>())
    ownRegion_->rect = TouchRegionComponent::ScreenRectOf(*rect);
  // A region that goes lets go of its touch; an invisible button keeps one its region gave it.
  const bool takesOwnTouches = button_->active() && button_->visible;
  if (ownRegion_->active() != takesOwnTouches) {
    if (takesOwnTouches) {
      ownRegion_->SetActive(true);
    } else if (!button_->isPressed()) {
      // If the button is hidden while held, the region stays on, and later LateUpdate calls come
      // back here until the touch has ended.
      ownRegion_->SetActive(false);
    }
  }
  showGraphics(button_->visible);
}

void TouchButtonComponent::showGraphics(bool shown) {
  std::vector<Graphic*>& graphics = graphics_;
  graphics.clear();
  gameObject().GetComponentsInChildren<Graphic>(graphics, true);
  for (Graphic* graphic : graphics) {
    // Graphics already in the wanted state are left alone, as this runs on every LateUpdate.
    if (graphic->enabled() != shown) graphic->SetEnabled(shown);
  }
}

}  // namespace engine
