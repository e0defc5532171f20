#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// At most one of its toggles on; exactly one unless allowSwitchOff.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void Fields(FieldIO& io) override;
  void Start() override;

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(const Toggle& toggle);
  // Switches every other toggle off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Switches the first toggle on when none is and the group must have one.
  void EnsureValidState();

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
