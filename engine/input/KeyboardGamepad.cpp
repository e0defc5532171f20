/*
 * Turns the state of the keyboard into gamepad values through a table of keys. Feed sums the
 * values of the pressed keys per element, clamps each sum and writes it to the pad as a raw value.
 */
#include "engine/input/KeyboardGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "engine/input/GamepadElement.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"

namespace engine {
namespace {
struct KeyToElement {
  int scanCode;
  int element;
  float value;
};

// Keys may share an element, as Feed adds their values: A and D together give -1 + 1 = 0, while
// Space and Return together give 2, which is clamped to 1.
constexpr std::array<KeyToElement, 20> k_Keys{{
    {SDL_SCANCODE_A, GamepadElement::LeftStickX, -1.0f},
    {SDL_SCANCODE_D, GamepadElement::LeftStickX, 1.0f},
    {SDL_SCANCODE_W, GamepadElement::LeftStickY, 1.0f},
    {SDL_SCANCODE_S, GamepadElement::LeftStickY, -1.0f},
    {SDL_SCANCODE_LEFT, GamepadElement::RightStickX, -1.0f},
    {SDL_SCANCODE_RIGHT, GamepadElement::RightStickX, 1.0f},
    {SDL_SCANCODE_UP, GamepadElement::RightStickY, 1.0f},
    {SDL_SCANCODE_DOWN, GamepadElement::RightStickY, -1.0f},
    {SDL_SCANCODE_SPACE, GamepadElement::ButtonSouth, 1.0f},
    {SDL_SCANCODE_RETURN, GamepadElement::ButtonSouth, 1.0f},
    {SDL_SCANCODE_BACKSPACE, GamepadElement::ButtonEast, 1.0f},
    {SDL_SCANCODE_E, GamepadElement::ButtonWest, 1.0f},
    {SDL_SCANCODE_Q, GamepadElement::ButtonNorth, 1.0f},
    {SDL_SCANCODE_ESCAPE, GamepadElement::Start, 1.0f},
    {SDL_SCANCODE_R, GamepadElement::Back, 1.0f},
    {SDL_SCANCODE_TAB, GamepadElement::Back, 1.0f},
    {SDL_SCANCODE_LSHIFT, GamepadElement::LeftShoulder, 1.0f},
    {SDL_SCANCODE_RSHIFT, GamepadElement::RightShoulder, 1.0f},
    {SDL_SCANCODE_Z, GamepadElement::LeftTrigger, 1.0f},
    {SDL_SCANCODE_C, GamepadElement::RightTrigger, 1.0f},
}};
}  // namespace

void KeyboardGamepad::Feed(const Keyboard& keyboard, Joystick& pad) {
  std::array<float, GamepadElement::Count> values{};
  for (const auto& k : k_Keys) {
    // A key tapped and let go within one frame still reaches the pad for that frame.
    if (keyboard.GetRawValue(k.scanCode) > 0.5f || keyboard.WasPressedSinceSnapshot(k.scanCode)) {
      values[static_cast<std::size_t>(k.element)] += k.value;
    }
  }
  // Elements without a pressed key are written too, as 0, so letting go of a key brings its
  // element back to rest. A raw value set on the pad by other means is replaced here.
  for (int e = 0; e < GamepadElement::Count; ++e) pad.SetRawValue(e, std::clamp(values[static_cast<std::size_t>(e)], -1.0f, 1.0f));
}

}  // namespace engine
