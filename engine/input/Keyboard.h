#pragma once

#include "engine/input/Controller.h"

namespace engine {

// The keyboard: one button element per key, by SDL scan code.
class Keyboard : public Controller {
 public:
  Keyboard();

  bool GetKey(int scanCode) const { return GetValue(scanCode) > 0.5f; }
  bool GetKeyDown(int scanCode) const { return GetKey(scanCode) && GetPreviousValue(scanCode) <= 0.5f; }
  void SetKey(int scanCode, bool pressed) { SetButton(scanCode, pressed); }
  // The modifier keys held in this frame's snapshot, as ModifierKeyFlags bits.
  int modifierKeyFlags() const;
  static bool IsModifierKey(int scanCode);
};

}  // namespace engine
