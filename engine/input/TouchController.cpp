/*
 * Routes fingers to on-screen sticks and buttons, which write their values back into this
 * controller's elements. TouchDown picks a region and stores the choice in fingers_, so later
 * moves and the lift go to the same region wherever the finger is. Separately, screenFingers_
 * records the fingers on the screen whether or not a region took them, and afterSnapshot clears
 * out the lifted ones. Regions only point at joysticks and buttons, so removing a widget also
 * detaches it from them.
 */
#include "engine/input/TouchController.h"

#include <algorithm>

#include "engine/input/TouchElement.h"

namespace engine {

Guid TouchController::TypeGuid() { return Guid::FromName("velmora-touch-controller"); }

TouchController::TouchController() : Controller(ControllerType::Custom, k_Id, "Touch Controller") {
  setHardware("Touch Controller", TypeGuid(), Guid());
  addElement(TouchElement::LeftStickX, "Left Stick X", ControllerElementType::Axis);
  addElement(TouchElement::LeftStickY, "Left Stick Y", ControllerElementType::Axis);
  addElement(TouchElement::RightStickX, "Right Stick X", ControllerElementType::Axis);
  addElement(TouchElement::RightStickY, "Right Stick Y", ControllerElementType::Axis);
  addElement(TouchElement::MenuButton, "Menu Button", ControllerElementType::Button);
  addElement(TouchElement::Button1, "Button 1", ControllerElementType::Button);
  addElement(TouchElement::Button2, "Button 2", ControllerElementType::Button);
  addElement(TouchElement::Button3, "Button 3", ControllerElementType::Button);
}

// Each widget is allocated on its own, so the returned reference stays valid when more are added,
// until the widget is removed.
TouchJoystick& TouchController::AddJoystick(int xElement, int yElement) {
  joysticks_.push_back(std::make_unique<TouchJoystick>(*this, xElement, yElement));
  return *joysticks_.back();
}

TouchButton& TouchController::AddButton(int element) {
  buttons_.push_back(std::make_unique<TouchButton>(*this, element));
  return *buttons_.back();
}

TouchRegion& TouchController::AddRegion(Rect area, TouchJoystick* joystick, TouchButton* button) {
  regions_.push_back(std::make_unique<TouchRegion>(area, joystick, button));
  return *regions_.back();
}

void TouchController::RemoveJoystick(const TouchJoystick* joystick) {
  auto it =
      std::find_if(joysticks_.begin(), joysticks_.end(), [&](const auto& j) { return j.get() == joystick; });
  if (it == joysticks_.end()) return;
  (*it)->Release();
  for (auto& r : regions_) {
    if (r->joystick_ != joystick) continue;
    forgetFingersOf(r.get());
    // The region stays but would otherwise point at a destroyed joystick. With neither joystick
    // nor button left, TouchDown skips it.
    r->joystick_ = nullptr;
  }
  joysticks_.erase(it);
}

// Works as RemoveJoystick does: release, detach from the regions, then destroy.
void TouchController::RemoveButton(const TouchButton* button) {
  auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b.get() == button; });
  if (it == buttons_.end()) return;
  (*it)->Release();
  for (auto& r : regions_) {
    if (r->button_ != button) continue;
    forgetFingersOf(r.get());
    r->button_ = nullptr;
  }
  buttons_.erase(it);
}

void TouchController::RemoveRegion(const TouchRegion* region) {
  auto it = std::find_if(regions_.begin(), regions_.end(), [&](const auto& r) { return r.get() == region; });
  if (it == regions_.end()) return;
  // The touches it routes end on their widgets.
  std::vector<long long> routed;
  // The fingers are gathered first because erasing from fingers_ inside this loop would break the
  // iteration.
  for (const auto& [finger, r] : fingers_) {
    if (r == region) routed.push_back(finger);
  }
  for (long long finger : routed) {
    fingers_.erase(finger);
    if ((*it)->joystick_) (*it)->joystick_->TouchEnd(finger);
    if ((*it)->button_) (*it)->button_->TouchEnd(finger);
  }
  regions_.erase(it);
}

// Must run before a widget is detached, so that no finger stays routed to a region that has lost
// it.
void TouchController::forgetFingersOf(const TouchRegion* region) {
  std::erase_if(fingers_, [&](const auto& entry) { return entry.second == region; });
}

void TouchController::RemoveAllWidgets() {
  // The release needs the widgets alive, so it comes before the lists are cleared.
  ReleaseAll();
  regions_.clear();
  buttons_.clear();
  joysticks_.clear();
  ClearRawValues();
}

void TouchController::TouchDown(long long finger, float x, float y) {
  // A second down without a lift in between first ends the old touch, so its widget is not left
  // held.
  if (fingers_.count(finger)) TouchUp(finger);
  auto onScreen = std::find_if(screenFingers_.begin(), screenFingers_.end(), [&](const Finger& f) { return f.id == finger; });
  if (onScreen != screenFingers_.end()) screenFingers_.erase(onScreen);
  // Otherwise a reused finger id would count as already seen lifted, and a quick new tap could
  // vanish at the next snapshot.
  liftedSeen_.erase(std::remove(liftedSeen_.begin(), liftedSeen_.end(), finger), liftedSeen_.end());
  screenFingers_.push_back(Finger{finger, {x, y}, true});
  ++fingersDownSinceSnapshot_;
  TouchRegion* taker = nullptr;
  // Runs from the newest region to the oldest and replaces the choice only on a higher priority,
  // so the newest wins a tie: with priorities 0, 1, 1 in order of adding, the third is taken.
  for (auto it = regions_.rbegin(); it != regions_.rend(); ++it) {
    TouchRegion& r = **it;
    if (!r.Accepts(x, y)) continue;
    if (!r.joystick() && !r.button()) continue;
    // A region whose widget is off or already held is passed over, so a second finger can fall
    // through to another region at the same spot.
    if (r.joystick() && (!r.joystick()->active() || r.joystick()->isPressed())) continue;
    if (r.button() && (!r.button()->active() || r.button()->isPressed())) continue;
    if (!taker || r.priority > taker->priority) taker = &r;
  }
  if (!taker) return;
  fingers_[finger] = taker;
  if (taker->joystick()) taker->joystick()->TouchBegin(finger, {x, y});
  if (taker->button()) taker->button()->TouchBegin(finger);
}

void TouchController::TouchMove(long long finger, float x, float y) {
  for (Finger& f : screenFingers_) {
    if (f.id == finger && f.pressed) f.position = {x, y};
  }
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  if (it->second->joystick()) it->second->joystick()->TouchMove(finger, {x, y});
}

// The finger stays in screenFingers_ marked as lifted, so a tap that began and ended within one
// frame can still be seen.
void TouchController::TouchUp(long long finger) {
  for (Finger& f : screenFingers_) {
    if (f.id == finger) f.pressed = false;
  }
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  TouchRegion* r = it->second;
  fingers_.erase(it);
  if (r->joystick()) r->joystick()->TouchEnd(finger);
  if (r->button()) r->button()->TouchEnd(finger);
}

void TouchController::afterSnapshot() {
  // Moves the count over for the coming frame, including touches that have already been lifted.
  fingersWentDown_ = fingersDownSinceSnapshot_;
  fingersDownSinceSnapshot_ = 0;
  // Lifted fingers go once a whole frame has seen them lifted.
  std::erase_if(screenFingers_, [&](const Finger& f) {
    // A finger found lifted at one snapshot is noted in liftedSeen_ and removed at the next one.
    return !f.pressed && std::find(liftedSeen_.begin(), liftedSeen_.end(), f.id) != liftedSeen_.end();
  });
  liftedSeen_.clear();
  for (const Finger& f : screenFingers_) {
    if (!f.pressed) liftedSeen_.push_back(f.id);
  }
}

// Lets go of the widgets only: the fingers are still on the screen for the UI.
void TouchController::ReleaseAll() {
  // With the routes gone, further moves and lifts of these fingers reach no widget; a new
  // TouchDown is needed.
  fingers_.clear();
  for (auto& j : joysticks_) j->Release();
  for (auto& b : buttons_) b->Release();
}

}  // namespace engine
