/*
 * Gives the keyboard a button element for each scan code from SDL_SCANCODE_A on that SDL has a
 * name for, and reads the held modifiers back from those elements. The scan code itself is the
 * element id, so no table maps keys to elements.
 */
#include "engine/input/Keyboard.h"

#include <SDL.h>

#include "engine/input/ModifierKeyFlags.h"

namespace engine {

Keyboard::Keyboard() : Controller(ControllerType::Keyboard, 0, "Keyboard") {
  setHardware("Keyboard", Guid(), Guid());
  for (int code = SDL_SCANCODE_A; code < SDL_NUM_SCANCODES; ++code) {
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    // SDL gives an empty string for a scan code without a name; such codes get no element.
    if (name && *name) addElement(code, name, ControllerElementType::Button);
  }
}

int Keyboard::modifierKeyFlags() const {
  int flags = ModifierKeyFlags::None;
  if (GetKey(SDL_SCANCODE_LSHIFT) || GetKey(SDL_SCANCODE_RSHIFT)) flags |= ModifierKeyFlags::Shift;
  if (GetKey(SDL_SCANCODE_LCTRL) || GetKey(SDL_SCANCODE_RCTRL)) flags |= ModifierKeyFlags::Control;
  if (GetKey(SDL_SCANCODE_LALT) || GetKey(SDL_SCANCODE_RALT)) flags |= ModifierKeyFlags::Alt;
  return flags;
}

bool Keyboard::IsModifierKey(int scanCode) {
  switch (scanCode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return true;
    default:
      return false;
  }
}

}  // namespace engine
