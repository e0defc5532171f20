/*
 * Holds the registered toggles and keeps their states exclusive by calling back into them. A
 * toggle that comes on calls NotifyToggleOn, which switches the others off through their own
 * setters; those setters in turn ask AnyTogglesOn and allowSwitchOff whether they may go off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Fields(FieldIO& io) { io.Field("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  for (const auto& t : toggles_) {
    if (t.get() == &toggle) return;
  }
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(const Toggle& toggle) {
  // Also drops references whose toggle no longer exists.
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Walks a copy, because listeners run by SetIsOn can register or unregister toggles and
  // invalidate iterators into toggles_.
  const std::vector<Ref<Toggle>> copy = toggles_;
  for (const Ref<Toggle>& t : copy) {
    Toggle* other = t.get();
    if (!other || other == &toggle) continue;
    if (sendCallback) {
      other->SetIsOn(false);
    } else {
      other->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& t : toggles_) {
    if (t && t->isOn()) on.push_back(t.get());
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  // Switching off is allowed for this call only, whatever the group keeps otherwise.
  const bool keep = allowSwitchOff;
  // Without this, the last toggle to go off would find no other on and switch itself back on.
  allowSwitchOff = true;
  const std::vector<Ref<Toggle>> copy = toggles_;
  for (const Ref<Toggle>& t : copy) {
    if (!t) continue;
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  for (const auto& t : toggles_) {
    if (t) {
      t->SetIsOn(true);
      // Returns at once: one toggle is enough, and its listeners may have changed toggles_ under
      // the loop.
      return;
    }
  }
}

}  // namespace engine
