#pragma once

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchController.h"
#include "engine/ui/AxisEventData.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class UISystem;
class InputPlayer;

// The UI's input: the current selection; pointer enter, exit, down, up, click and drag from the
// mouse, from the touch controller's fingers and from injected pointers (tests); move, submit and
// cancel from the UI actions of input player 0 (or sent by hand). Owned by the UI system.
class EventSystem {
 public:
  // Action ids of the UI actions (the game's input configuration gives them these numbers).
  static constexpr int k_HorizontalAction = 4;
  static constexpr int k_VerticalAction = 5;
  static constexpr int k_SubmitAction = 6;
  static constexpr int k_CancelAction = 7;
  static constexpr int k_InputPlayerId = 0;
  static constexpr int k_MousePointerId = -1;
  // Fingers are pointers from here up, the lowest free id to each new finger. The desktop mouse
  // standing in for a finger is left out while the mouse is a pointer itself; otherwise it is one
  // pointer of its own that also hovers while no button is down.
  static constexpr int k_FirstTouchPointerId = 1000;
  static constexpr int k_MouseFingerPointerId = -2;

  float dragThreshold = 10.0f;        // pixels
  float repeatDelay = 0.5f;           // seconds before a held direction repeats
  float inputActionsPerSecond = 10.0f;
  float moveDeadZone = 0.5f;

  explicit EventSystem(UISystem& owner) : owner_(owner) {}

  // The running UI system's event system, or null.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old selection and selects the new one (null clears). The data goes to both
  // handlers; null is allowed. A call made from inside a select or deselect handler is refused.
  void SetSelectedGameObject(GameObject* selected, BaseEventData* eventData);
  void SetSelectedGameObject(GameObject* selected);
  bool alreadySelecting() const { return selecting_; }
  // Where keys and pads pick up again after a pointer left nothing selected: the last selection
  // when it can still be selected, else this one (the page's first widget, set by the screens).
  GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
  void SetFirstSelectedGameObject(GameObject* first) { firstSelected_ = first; }

  // The mouse as a pointer (the UI input module's mouse switch).
  bool pointerInputEnabled() const { return mouseEnabled_; }
  void SetPointerInputEnabled(bool enabled);
  // Pointers from elsewhere (fingers, tests), kept until released or removed.
  void InjectPointer(int pointerId, Vector2 screenPosition, bool pressed);
  void RemovePointer(int pointerId);
  const PointerEventData* pointer(int pointerId) const;
  bool IsPointerOverGameObject(int pointerId) const;

  // Navigation by hand (the same path the actions take).
  bool SendMove(AxisEventData::MoveDirection direction);
  bool SendSubmit();
  bool SendCancel();

  // One frame: the pointers, then the actions. The UI system calls it after the layout.
  void Process(float unscaledDeltaTime);

 private:
  struct PointerSource {
    Vector2 position;
    bool pressed = false;
    bool remove = false;
  };
  void feedTouches();
  void processPointer(PointerEventData& data, Vector2 position, bool pressed);
  void updateHover(PointerEventData& data, GameObject* hit);
  void release(PointerEventData& data, GameObject* hit);
  void processNavigation(float unscaledDeltaTime);
  void feedMouseFinger(const TouchController::Finger* finger, bool mouseHasPosition, Vector2 mousePosition);
  // Gives the keys and pads a selection back when a pointer left none; true when it did.
  bool restoreSelection();
  AxisEventData::MoveDirection heldDirection(InputPlayer& player) const;

  UISystem& owner_;
  Ref<GameObject> selected_;
  Ref<GameObject> lastSelected_;
  Ref<GameObject> firstSelected_;
  bool mouseFingerSeen_ = false;  // the desktop mouse's stand-in finger was listed last frame
  bool selecting_ = false;
  bool mouseEnabled_ = true;
  std::map<int, PointerSource> sources_;
  std::map<int, PointerEventData> pointers_;
  std::map<long long, int> touchPointers_;  // finger id -> pointer id
  AxisEventData::MoveDirection heldDirection_ = AxisEventData::MoveDirection::None;
  float repeatTimer_ = 0.0f;
};

}  // namespace engine
