/*
 * Turns each frame's mouse, finger and key state into events on UI objects. Process gathers the
 * raw state of each pointer in sources_, then compares it with the PointerEventData kept in
 * pointers_ since the last frame to find hover changes, presses, drags and releases. Navigation
 * comes after the pointers and acts on the selection they leave behind. Objects remembered between
 * frames are held through Ref and tested for null before they are sent an event.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/MouseElement.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/TouchController.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IMoveHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/ISubmitHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine {

using Dir = AxisEventData::MoveDirection;

EventSystem* EventSystem::current() {
  UISystem* ui = UISystem::Get();
  return ui ? &ui->eventSystem() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  BaseEventData data;
  SetSelectedGameObject(selected, &data);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
  if (selecting_) {
    Log::Warning("A selection was asked for while the selection was changing; it is ignored");
    return;
  }
  // Selecting the current object again sends no events.
  if (selected == selected_.get()) return;
  selecting_ = true;
  GameObject* old = selected_.get();
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(eventData); });
  // Changed between the two events: OnDeselect still finds the old object selected, OnSelect the
  // new one.
  selected_ = selected;
  // Clearing the selection leaves lastSelected_ alone, so that restoreSelection can return to it.
  if (selected) lastSelected_ = selected;
  if (GameObject* now = selected_.get()) {
    ExecuteEvents::Execute<ISelectHandler>(now, [&](ISelectHandler& h) { h.OnSelect(eventData); });
  }
  selecting_ = false;
}

void EventSystem::SetPointerInputEnabled(bool enabled) {
  mouseEnabled_ = enabled;
}

// Only records the state; the events follow in the next Process. Ids that Process feeds itself,
// such as the mouse's -1, are overwritten or removed there. Injecting an id again also cancels a
// removal still waiting.
void EventSystem::InjectPointer(int pointerId, Vector2 screenPosition, bool pressed) {
  sources_[pointerId] = PointerSource{screenPosition, pressed, false};
}

void EventSystem::RemovePointer(int pointerId) {
  auto it = sources_.find(pointerId);
  // Only marked here, because Process must still send the release and the exits before the entry
  // goes. An unknown id is ignored.
  if (it != sources_.end()) it->second.remove = true;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* p = pointer(pointerId);
  return p && p->pointerEnter;
}

void EventSystem::Process(float unscaledDeltaTime) {
  InputSystem* input = InputSystem::Get();
  if (mouseEnabled_ && input && input->mouse().enabled()) {
    Mouse& mouse = input->mouse();
    sources_[k_MousePointerId] =
        // The frame's snapshot, not the raw state: a click quicker than a frame still presses.
        PointerSource{{mouse.x(), mouse.y()}, mouse.GetValue(MouseElement::LeftButton) > 0.5f, false};
  } else if (auto mouse = sources_.find(k_MousePointerId); mouse != sources_.end()) {
    // The mouse was switched off here or in the input library: it lets go and leaves.
    mouse->second.remove = true;
  }
  // Comes before the loop, so new and lifted fingers are dealt with in this same frame.
  feedTouches();
  // Handlers may inject or remove pointers while this runs: inserting into a std::map leaves its
  // iterators valid, and RemovePointer only sets a flag.
  for (auto it = sources_.begin(); it != sources_.end();) {
    PointerEventData& data = pointers_[it->first];
    data.pointerId = it->first;
    if (it->second.remove) {
      // A finger lifted: release over what it was on, then leave everything.
      if (data.pressed) release(data, data.pointerEnter.get());
      // Sends the exits with the pointer's data, so it must come before that data is erased.
      updateHover(data, nullptr);
      pointers_.erase(it->first);
      it = sources_.erase(it);
      continue;
    }
    processPointer(data, it->second.position, it->second.pressed);
    ++it;
  }
  // After the pointers, so a submit in the same frame as a click goes to the selection the click
  // left.
  processNavigation(unscaledDeltaTime);
}

// Gives each finger a pointer id that it keeps until it lifts. Fingers no longer listed have their
// pointers marked for removal; without an input system that means each one still known.
void EventSystem::feedTouches() {
  InputSystem* input = InputSystem::Get();
  const bool mouseIsPointer = mouseEnabled_ && input && input->mouse().enabled();
  std::set<long long> present;
  const TouchController::Finger* mouseFinger = nullptr;
  if (input) {
    for (const TouchController::Finger& finger : input->touchController().fingers()) {
      if (finger.id == SdlInputBackend::k_MouseFingerId) {
        // The mouse's stand-in finger is the same press the mouse pointer already gives.
        if (!mouseIsPointer) mouseFinger = &finger;
        continue;
      }
      present.insert(finger.id);
      bool pressed = finger.pressed;
      auto known = touchPointers_.find(finger.id);
      if (known == touchPointers_.end()) {
        // With 1000 and 1002 taken, a new finger gets 1001. Lifted fingers leave the map only at
        // the end of this function, so a new one cannot take an id whose release is still to be
        // sent this frame.
        int id = k_FirstTouchPointerId;
        while (std::any_of(touchPointers_.begin(), touchPointers_.end(), [&](const auto& e) { return e.second == id; })) ++id;
        known = touchPointers_.emplace(finger.id, id).first;
        // A tap that began and ended between two frames still presses, then lets go next frame.
        pressed = true;
      }
      sources_[known->second] = PointerSource{finger.position, pressed, false};
    }
  }
  if (input && input->mouseAsTouch() && !mouseIsPointer) {
    feedMouseFinger(mouseFinger, input->mouse().hasPosition(), {input->mouse().x(), input->mouse().y()});
  } else if (sources_.count(k_MouseFingerPointerId)) {
    RemovePointer(k_MouseFingerPointerId);
    mouseFingerSeen_ = false;
  }
  for (auto it = touchPointers_.begin(); it != touchPointers_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    RemovePointer(it->second);
    it = touchPointers_.erase(it);
  }
}

// The desktop mouse standing in for a finger: one pointer that presses while the finger is down
// and hovers where the mouse is otherwise, so buttons highlight under it as under a mouse.
void EventSystem::feedMouseFinger(const TouchController::Finger* finger, bool mouseHasPosition, Vector2 mousePosition) {
  Vector2 position = mousePosition;
  bool pressed = false;
  if (finger) {
    position = finger->position;
    // A click that went down and up between two frames still presses, then lets go next frame.
    pressed = finger->pressed || !mouseFingerSeen_;
  }
  // Updated only after the test above, which needs last frame's value.
  mouseFingerSeen_ = finger != nullptr;
  auto known = sources_.find(k_MouseFingerPointerId);
  if (!finger && !mouseHasPosition) {
    // No mouse position to hover at (an injected finger): let go where the finger was.
    if (known != sources_.end()) known->second.pressed = false;
    return;
  }
  sources_[k_MouseFingerPointerId] = PointerSource{position, pressed, false};
}

// Compares the pointer's new state with data.pressed from the last frame: down now but not before
// is a press, the reverse a release, and down in both may start or continue a drag. Hover is
// updated first, so an object gets its enter before its down.
void EventSystem::processPointer(PointerEventData& data, Vector2 position, bool pressed) {
  // Must be taken before the position is overwritten.
  data.delta = position - data.position;
  data.position = position;
  // The same event data serves frame after frame, so the used mark of the last one has to be
  // cleared.
  data.Reset();
  GameObject* hit = owner_.Raycast(position);
  updateHover(data, hit);

  if (pressed && !data.pressed) {
    data.pressed = true;
    data.pressPosition = position;
    data.eligibleForClick = true;
    // A finger seen for the first time has no earlier position to measure from, so the press
    // starts with no movement.
    data.delta = {};
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    // Pressing elsewhere clears the selection, while pressing the selected object keeps it.
    // Nothing is selected here; that is left to the handlers.
    if (selectHandler != currentSelectedGameObject()) SetSelectedGameObject(nullptr, &data);
    GameObject* press =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(&data); });
    // With no taker for the down event, the click handler counts as the pressed object and gets
    // the up event later.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    data.pointerPress = press;
    // Kept apart from pointerPress, since the object that took the down event need not be the one
    // that handles clicks.
    data.pointerClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    data.dragging = false;
  } else if (!pressed && data.pressed) {
    release(data, hit);
  } else if (pressed) {
    GameObject* drag = data.pointerDrag.get();
    // Measured from where the press began, not from the last frame: with the default threshold of
    // 10, moving 6 across and 8 up is just enough.
    if (drag && !data.dragging && Vector2::Distance(position, data.pressPosition) >= dragThreshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(&data); });
      data.dragging = true;
      // A drag that another object takes (a scroll view under a button) cancels the press.
      if (data.pointerPress.get() != drag) {
        if (GameObject* press = data.pointerPress.get()) {
          ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(&data); });
        }
        // Cleared so that release does not send a second up event.
        data.pointerPress = nullptr;
        data.eligibleForClick = false;
      }
    }
    // Also runs in the frame the drag begins, so OnBeginDrag is followed at once by the first
    // OnDrag. A pointer held still sends none.
    if (data.dragging && (data.delta.x != 0.0f || data.delta.y != 0.0f)) {
      if (GameObject* d = data.pointerDrag.get()) {
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(&data); });
      }
    }
  }
}

// Ends a press in a fixed order: up, then click, then end of drag. The up event goes to the
// pressed object wherever the pointer is now.
void EventSystem::release(PointerEventData& data, GameObject* hit) {
  data.pressed = false;
  if (GameObject* press = data.pointerPress.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(&data); });
  }
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  GameObject* pressedClick = data.pointerClick.get();
  // A click needs the same click handler under the pointer as at the press, so pressing one button
  // and letting go over another clicks neither. An object that took both press and drag can still
  // be clicked, before its OnEndDrag.
  if (pressedClick && clickHandler == pressedClick && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressedClick, [&](IPointerClickHandler& h) { h.OnPointerClick(&data); });
  }
  if (data.dragging) {
    if (GameObject* d = data.pointerDrag.get()) {
      ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(&data); });
    }
  }
  // Cleared last, so the handlers above can still read what was pressed and dragged.
  data.dragging = false;
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.pointerClick = nullptr;
  data.pointerDrag = nullptr;
}

namespace {
bool isAncestorOrSelf(const GameObject* ancestor, const GameObject* g) {
  for (const Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
    if (&t->gameObject() == ancestor) return true;
  }
  return false;
}
}  // namespace

// Tells objects that the pointer left or reached them, children before parents. Moving between two
// buttons on one panel sends an exit and an enter to the buttons and nothing to the panel, which
// holds the pointer throughout.
void EventSystem::updateHover(PointerEventData& data, GameObject* hit) {
  GameObject* old = data.pointerEnter.get();
  if (old == hit) return;
  // Exit from the old object up to (not including) the first ancestor that also holds the new one.
  std::vector<Ref<GameObject>> exits;
  for (Transform* t = old ? &old->transform() : nullptr; t; t = t->parent()) {
    if (hit && isAncestorOrSelf(&t->gameObject(), hit)) break;
    exits.emplace_back(&t->gameObject());
  }
  std::vector<Ref<GameObject>> enters;
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    if (old && isAncestorOrSelf(&t->gameObject(), old)) break;
    enters.emplace_back(&t->gameObject());
  }
  // Both lists are complete and the new object is stored before a handler runs, so a handler that
  // changes the hierarchy does not alter who is told.
  data.pointerEnter = hit;
  for (auto& g : exits) {
    ExecuteEvents::Execute<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(&data); });
  }
  for (auto& g : enters) {
    ExecuteEvents::Execute<IPointerEnterHandler>(g.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(&data); });
  }
}

bool EventSystem::SendMove(AxisEventData::MoveDirection direction) {
  GameObject* target = currentSelectedGameObject();
  if (!target || direction == AxisEventData::MoveDirection::None) return false;
  AxisEventData data;
  data.moveDir = direction;
  switch (direction) {
    case AxisEventData::MoveDirection::Left: data.moveVector = Vector2::left(); break;
    case AxisEventData::MoveDirection::Right: data.moveVector = Vector2::right(); break;
    case AxisEventData::MoveDirection::Up: data.moveVector = Vector2::up(); break;
    case AxisEventData::MoveDirection::Down: data.moveVector = Vector2::down(); break;
    case AxisEventData::MoveDirection::None: break;
  }
  // Sent to the selected object with Execute, whereas submit and cancel use ExecuteHierarchy and
  // so may be taken by a parent.
  return ExecuteEvents::Execute<IMoveHandler>(target, [&](IMoveHandler& h) { h.OnMove(&data); });
}

bool EventSystem::SendSubmit() {
  GameObject* target = currentSelectedGameObject();
  if (!target) return false;
  BaseEventData data;
  return ExecuteEvents::ExecuteHierarchy<ISubmitHandler>(target, [&](ISubmitHandler& h) { h.OnSubmit(&data); }) != nullptr;
}

bool EventSystem::SendCancel() {
  GameObject* target = currentSelectedGameObject();
  if (!target) return false;
  BaseEventData data;
  return ExecuteEvents::ExecuteHierarchy<ICancelHandler>(target, [&](ICancelHandler& h) { h.OnCancel(&data); }) != nullptr;
}

AxisEventData::MoveDirection EventSystem::heldDirection(InputPlayer& player) const {
  const float h = player.GetAxis(k_HorizontalAction);
  const float v = player.GetAxis(k_VerticalAction);
  // Both axes must be below the dead zone to count as no direction; a value equal to it already
  // counts.
  if (std::fabs(h) < moveDeadZone && std::fabs(v) < moveDeadZone) return Dir::None;
  // The stronger axis wins and a tie goes to the vertical: 0.7 across and 0.6 up is Right, 0.6 on
  // both is Up.
  if (std::fabs(h) > std::fabs(v)) return h > 0.0f ? Dir::Right : Dir::Left;
  return v > 0.0f ? Dir::Up : Dir::Down;
}

bool EventSystem::restoreSelection() {
  auto usable = [](GameObject* g) {
    // Only an object with an interactable Selectable qualifies, so a selection without one is not
    // brought back.
    if (!g || !g->activeInHierarchy() || g->destroyRequested()) return false;
    const Selectable* widget = g->GetComponent<Selectable>();
    return widget && widget->IsInteractable();
  };
  for (GameObject* candidate : {lastSelected_.get(), firstSelected_.get()}) {
    if (usable(candidate)) {
      SetSelectedGameObject(candidate);
      return true;
    }
  }
  return false;
}

// Turns the UI actions into submit, cancel and move events. heldDirection_ and repeatTimer_ carry
// a held direction from frame to frame.
void EventSystem::processNavigation(float unscaledDeltaTime) {
  InputSystem* input = InputSystem::Get();
  InputPlayer* player = input ? input->GetPlayer(k_InputPlayerId) : nullptr;
  if (!player) return;
  const bool submit = player->GetButtonDown(k_SubmitAction);
  const bool cancel = player->GetButtonDown(k_CancelAction);
  const Dir dir = heldDirection(*player);
  // A tap that landed on nothing clears the selection, and a page that closed can leave it on a
  // widget no longer in play; the first key or pad press after that only brings the selection
  // back, so the player sees where they are before anything happens.
  GameObject* selected = currentSelectedGameObject();
  const Selectable* widget = selected ? selected->GetComponent<Selectable>() : nullptr;
  // An active object without a Selectable is not lost; it may handle the events in its own way.
  const bool lost = !selected || !selected->activeInHierarchy() || (widget && !widget->IsInteractable());
  // A direction must be newly pushed to bring the selection back; one held since before does not.
  if (lost && (submit || cancel || (dir != Dir::None && dir != heldDirection_)) && restoreSelection()) {
    heldDirection_ = dir;
    // Treats this push as already begun, so holding it moves on only after the full delay.
    repeatTimer_ = repeatDelay;
    return;
  }
  if (submit) SendSubmit();
  if (cancel) SendCancel();

  if (dir == Dir::None) {
    // Letting go resets the direction, so pushing the same way again moves at once.
    heldDirection_ = Dir::None;
    return;
  }
  if (dir != heldDirection_) {
    heldDirection_ = dir;
    repeatTimer_ = repeatDelay;
    SendMove(dir);
    return;
  }
  // A held direction repeats after the delay, then at the action rate (real time, menus run paused).
  repeatTimer_ -= unscaledDeltaTime;
  if (repeatTimer_ <= 0.0f) {
    // Adding keeps the overshoot, which holds the average rate: at 10 per second, a timer of 0.02
    // and a frame of 0.05 leave -0.03, then 0.07. A rate of zero or less falls back to the delay.
    repeatTimer_ += inputActionsPerSecond > 0.0f ? 1.0f / inputActionsPerSecond : repeatDelay;
    // After a long frame the missed repeats are dropped, so no burst of moves follows and one
    // frame sends at most one.
    if (repeatTimer_ <= 0.0f) repeatTimer_ = 0.0f;
    SendMove(dir);
  }
}

}  // namespace engine
