/*
 * Keeps flags for pointer and selection, derives one state from them and writes that state's tint
 * to the target graphic. The pointer and selection handlers set their flag before they call
 * RefreshState, which reads it. Moves take another path: OnMove finds a neighbour, by authored
 * reference or by a search of the scene, and navigate hands it to the event system. Asking for the
 * selection does not set hasSelection_; that waits for OnSelect.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Selectable);

void Selectable::Fields(FieldIO& io) {
  io.Field("interactable", interactable);
  io.Field("navigation", navigation);
  io.Field("transition", transition);
  io.Field("colors", colors);
  io.Field("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Otherwise a selectable disabled under the pointer could come back highlighted or pressed. The
  // selection flag is left to OnDeselect.
  pointerInside_ = false;
  pointerDown_ = false;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Selectable::Select() {
  EventSystem* events = EventSystem::current();
  // A selection already under way is not interrupted by another one from here.
  if (!events || events->alreadySelecting()) return;
  events->SetSelectedGameObject(&gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the priority. A press dragged off the element drops to Selected or
  // Normal and turns Pressed again if the pointer returns while held. A selected element keeps its
  // Selected look under a hovering pointer.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::RefreshState() {
  // A graphic added after the selectable still becomes its target.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // Writes white and does not just return, so a tint left from an earlier ColorTint goes away.
    g->SetTint(Color::white());
    return;
  }
  Color c = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  const float m = colors.colorMultiplier;
  // The multiplier scales alpha as well, and nothing is clamped here: 2 turns a red of 0.4 into
  // 0.8 and an alpha of 1 into 2.
  g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

Selectable* Selectable::FindSelectableOnLeft() const {
  // Explicit returns the reference as it is, with no search when it is empty. Vertical and None
  // find nothing sideways.
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.get();
  if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic) {
    return FindSelectable(Vector2::left());
  }
  return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.get();
  if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic) {
    return FindSelectable(Vector2::right());
  }
  return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.get();
  // Vertical takes the place that Horizontal has in the sideways searches.
  if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic) {
    return FindSelectable(Vector2::up());
  }
  return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.get();
  if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic) {
    return FindSelectable(Vector2::down());
  }
  return nullptr;
}

namespace {
// A rect's centre in screen space with y up, so that "up" reads as it does on the screen.
bool centreUp(const Selectable& s, Vector2& out) {
  const RectTransform* rt = s.GetComponent<RectTransform>();
  if (!rt) return false;
  const Vector2 p = UISystem::LocalToScreen(*rt, rt->rect().center());
  out = {p.x, -p.y};
  return true;
}
}  // namespace

Selectable* Selectable::FindSelectable(Vector2 direction) const {
  const RectTransform* own = GetComponent<RectTransform>();
  if (!own) return nullptr;
  direction = direction.normalized();
  // From the point of this rect's edge that faces the direction, as the eye measures distance.
  const Rect r = own->rect();
  // Half the size along the direction, from the centre: a rectangle 200 by 50 searched to the
  // right starts 100 right of its centre. The y axis is up here and in direction, but down on the
  // screen, hence the flip after the conversion.
  const Vector2 edgeLocal{r.center().x + direction.x * r.width * 0.5f, r.center().y + direction.y * r.height * 0.5f};
  const Vector2 edgeScreen = UISystem::LocalToScreen(*own, edgeLocal);
  const Vector2 from{edgeScreen.x, -edgeScreen.y};
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* other : World::FindObjectsOfType<Selectable>()) {
    // Mode None takes an element out of other elements' searches as well as stopping its own
    // moves. An explicit reference can still lead to it.
    if (other == this || !other->IsInteractable() || other->navigation.mode == Navigation::Mode::None) continue;
    Vector2 centre;
    if (!centreUp(*other, centre)) continue;
    const Vector2 to = centre - from;
    const float dot = Vector2::Dot(direction, to);
    // Drops what lies behind or exactly sideways. A centre right on the starting point has a dot
    // of 0 and leaves here too, before the division by its length.
    if (dot <= 0.0f) continue;
    // Favours what lies straight ahead and near: the cosine over the distance.
    const float score = dot / to.sqrMagnitude();
    // Straight ahead at 100 scores 100 / 10000 = 0.01, while (100, 100) scores 100 / 20000 =
    // 0.005. At (50, 50) the score is 0.01 again, and on such a tie the one found first stays.
    if (score > bestScore) {
      bestScore = score;
      best = other;
    }
  }
  return best;
}

void Selectable::navigate(AxisEventData* eventData, Selectable* target) {
  // With no target, or an inactive one, the event stays unused and the selection does not move.
  // Being interactable is not asked here, which matters for explicit neighbours, as the search has
  // already checked it.
  if (!target || !target->isActiveAndEnabled()) return;
  if (eventData) eventData->Use();
  if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&target->gameObject(), eventData);
}

void Selectable::OnMove(AxisEventData* eventData) {
  if (!eventData) return;
  switch (eventData->moveDir) {
    case AxisEventData::MoveDirection::Left: navigate(eventData, FindSelectableOnLeft()); break;
    case AxisEventData::MoveDirection::Right: navigate(eventData, FindSelectableOnRight()); break;
    case AxisEventData::MoveDirection::Up: navigate(eventData, FindSelectableOnUp()); break;
    case AxisEventData::MoveDirection::Down: navigate(eventData, FindSelectableOnDown()); break;
    case AxisEventData::MoveDirection::None: break;
  }
}

void Selectable::OnPointerEnter(PointerEventData*) {
  pointerInside_ = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData*) {
  pointerInside_ = false;
  RefreshState();
}

void Selectable::OnPointerDown(PointerEventData* eventData) {
  // A press selects what it presses, when navigation is on for it.
  if (IsInteractable() && navigation.mode != Navigation::Mode::None) {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject(), eventData);
  }
  // Set even when the element is not interactable: it still shows as Disabled, but turns Pressed
  // if it becomes interactable while the pointer is held inside.
  pointerDown_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData*) {
  // After a release inside, the element shows as Selected if it holds the selection, and otherwise
  // as Highlighted.
  pointerDown_ = false;
  RefreshState();
}

void Selectable::OnSelect(BaseEventData*) {
  hasSelection_ = true;
  RefreshState();
}

void Selectable::OnDeselect(BaseEventData*) {
  hasSelection_ = false;
  RefreshState();
}

}  // namespace engine
