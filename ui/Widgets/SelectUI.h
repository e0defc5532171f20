#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// A left/right option selector: the text shows the current option, the arrows step through
// the list, and left and right moves step it while the selector is selected.
class SelectUI : public engine::Selectable {
 public:
  // Raised with the new index.
  class SelectUIEvent {
   public:
    engine::Event<int>::Id AddListener(std::function<void(int)> fn) { return event_.Subscribe(std::move(fn)); }
    void RemoveListener(engine::Event<int>::Id id) { event_.Unsubscribe(id); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(int value) { event_.Invoke(value); }
    std::size_t listenerCount() const { return event_.size(); }

   private:
    engine::Event<int> event_;
  };

  std::vector<std::string> options;
  engine::Ref<engine::Text> selectionText;
  engine::Ref<engine::Button> leftButton;
  engine::Ref<engine::Button> rightButton;
  SelectUIEvent onValueChanged;

  void Fields(engine::FieldIO& io) override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void OnMove(engine::AxisEventData* eventData) override;
  // Exactly when either arrow is.
  bool IsInteractable() const override;

  int value() const { return m_value; }
  void SetValue(int newValue) { setValue(newValue, true); }
  void setValue(int newValue, bool sendCallback);
  void ClearOptions();
  void AddOptions(const std::string& option);
  void AddOptions(const std::vector<std::string>& newOptions);

 private:
  void refreshDisplay();

  int m_value = 0;
};
