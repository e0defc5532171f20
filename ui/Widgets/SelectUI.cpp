/*
 * Keeps an index into a list of strings and changes it through setValue, whether the request comes
 * from an arrow button, a left or right move or SetValue. refreshDisplay derives the text and the
 * state of both arrows from the index and the list, so it has to run after either changes.
 * IsInteractable reads the arrows back, which makes the selector's own state depend on the last
 * refresh.
 */
#include "ui/Widgets/SelectUI.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"

void SelectUI::Fields(engine::FieldIO& io) {
  engine::Selectable::Fields(io);
  io.Field("options", options);
  io.Field("selectionText", selectionText);
  io.Field("leftButton", leftButton);
  io.Field("rightButton", rightButton);
}

void SelectUI::OnEnable() { refreshDisplay(); }

void SelectUI::Start() {
  refreshDisplay();
  if (engine::Button* left = leftButton.get()) left->onClick.AddListener([this](bool) { setValue(m_value - 1, true); });
  if (engine::Button* right = rightButton.get()) {
    right->onClick.AddListener([this](bool) { setValue(m_value + 1, true); });
  }
}

void SelectUI::OnDestroy() {
  // The listeners added in Start capture this, so they must not outlive the selector. The call
  // clears the whole list, including listeners that other code put on the arrows.
  if (engine::Button* left = leftButton.get()) left->onClick.RemoveAllListeners();
  if (engine::Button* right = rightButton.get()) right->onClick.RemoveAllListeners();
  onValueChanged.RemoveAllListeners();
}

bool SelectUI::IsInteractable() const {
  const engine::Button* left = leftButton.get();
  const engine::Button* right = rightButton.get();
  return (left && left->IsInteractable()) || (right && right->IsInteractable());
}

void SelectUI::OnMove(engine::AxisEventData* eventData) {
  using Dir = engine::AxisEventData::MoveDirection;
  // A null event counts as no direction and changes nothing.
  const Dir direction = eventData ? eventData->moveDir : Dir::None;
  switch (direction) {
    case Dir::Up:
    case Dir::Down:
      // Only vertical moves get the base handling; left and right are spent on stepping the value.
      engine::Selectable::OnMove(eventData);
      break;
    case Dir::Left:
      setValue(m_value - 1, true);
      break;
    case Dir::Right:
      setValue(m_value + 1, true);
      break;
    case Dir::None:
      break;
  }
  if (eventData) eventData->Use();
}

void SelectUI::setValue(int newValue, bool sendCallback) {
  // The equality test comes before the clamp: a step past either end keeps the index and still
  // reports it.
  if (newValue == m_value || options.empty()) return;
  // The list must not be empty here: the upper bound would be -1, below the lower one, which
  // std::clamp does not allow.
  m_value = std::clamp(newValue, 0, static_cast<int>(options.size()) - 1);
  refreshDisplay();
  // Listeners run last, so one that reads value() already finds the new index and a refreshed
  // text.
  if (sendCallback) onValueChanged.Invoke(m_value);
}

// Filling the list refreshes the text at once: a list filled with the index it already has
// would otherwise keep showing the old (or no) option.
void SelectUI::ClearOptions() {
  options.clear();
  refreshDisplay();
}

void SelectUI::AddOptions(const std::string& option) {
  options.push_back(option);
  refreshDisplay();
}

void SelectUI::AddOptions(const std::vector<std::string>& newOptions) {
  options.insert(options.end(), newOptions.begin(), newOptions.end());
  refreshDisplay();
}

void SelectUI::refreshDisplay() {
  const int count = static_cast<int>(options.size());
  // With three options, index 0 enables only the right arrow, index 1 both and index 2 only the
  // left; with one option or none both are off.
  if (engine::Button* right = rightButton.get()) right->interactable = count > 1 && m_value != count - 1;
  if (engine::Button* left = leftButton.get()) left->interactable = m_value != 0 && count > 1;
  if (engine::Text* text = selectionText.get()) {
    // ClearOptions keeps the index, so it can lie outside the list for a while; the text then
    // stays unchanged until enough options are added.
    if (m_value >= 0 && m_value < count) text->SetText(options[static_cast<std::size_t>(m_value)]);
  }
}

ENGINE_REGISTER_COMPONENT_DERIVED(SelectUI, Selectable);
