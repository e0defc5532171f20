/*
 * Translates SDL events into input state: Pump drains the queue and Handle passes each event to
 * the application, the screen, the keyboard, the mouse, the touch controller or a joystick. A
 * device-added event opens a controller and registers a Joystick for it. Later axis and button
 * events carry SDL's instance id, which joystickIds_ turns into the engine's id. controllers_
 * keeps the open SDL handles under the same instance id until the device is removed or the backend
 * is destroyed.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/InputSystem.h"
#include "engine/input/MouseElement.h"

namespace engine {
namespace {
// Gives -1 for a button without a mouse element; Handle then sets no button but still records the
// pointer position.
int mouseElement(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseElement::LeftButton;
    case SDL_BUTTON_RIGHT: return MouseElement::RightButton;
    case SDL_BUTTON_MIDDLE: return MouseElement::MiddleButton;
    case SDL_BUTTON_X1: return MouseElement::Button4;
    case SDL_BUTTON_X2: return MouseElement::Button5;
    default: return -1;
  }
}

// Gives -1 for an unknown axis, whose events Handle drops.
int axisElement(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadElement::LeftStickX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadElement::LeftStickY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadElement::RightStickX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadElement::RightStickY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadElement::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadElement::RightTrigger;
    default: return -1;
  }
}

Guid guidOf(SDL_JoystickGUID g) {
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < 16; ++i) bytes[i] = g.data[i];
  return Guid(bytes);
}
}  // namespace

SdlInputBackend::SdlInputBackend(InputSystem& system, bool openGameControllers) : system_(system) {
  if (!openGameControllers) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Input: game controllers are not available: ") + SDL_GetError());
    return;
  }
  // Set only after SDL_InitSubSystem succeeded. While it is false, openController ignores devices
  // and the destructor leaves the subsystem alone, so each successful init is matched by one quit.
  devices_ = true;
  // Controllers already plugged in arrive as device-added events with the first pump.
}

SdlInputBackend::~SdlInputBackend() {
  // The handles must be closed before the subsystem that owns them is shut down.
  for (auto& [instance, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (devices_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputBackend::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

// Takes SDL's device index, which shifts as devices come and go. Everything stored below is
// therefore keyed by the instance id, which stays the same while the device is connected.
void SdlInputBackend::openController(int deviceIndex) {
  if (!devices_ || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Log::Warning(std::string("Input: a game controller could not be opened: ") + SDL_GetError());
    return;
  }
  SDL_Joystick* js = SDL_GameControllerGetJoystick(gc);
  const int instance = SDL_JoystickInstanceID(js);
  // SDL counts how often a device is opened, so closing here only gives back the extra reference;
  // the handle stored earlier stays open.
  if (controllers_.count(instance)) {
    SDL_GameControllerClose(gc);
    return;
  }
  const char* rawName = SDL_GameControllerName(gc);
  const std::string name = rawName ? rawName : "Game Controller";
  const Guid typeGuid = guidOf(SDL_JoystickGetGUID(js));
  // SDL has no per-device GUID: make one from the model and the serial (or the device path).
  // It may change between boots; the store then restores by name.
  const char* serial = SDL_GameControllerGetSerial(gc);
  const char* path = SDL_GameControllerPath(gc);
  // The serial comes first, then the path, then the name. Two pads of the same model share
  // typeGuid and are told apart by this second part.
  const std::string identity = typeGuid.ToString() + "|" + (serial && *serial ? serial : (path ? path : name));
  auto joystick = std::make_unique<Joystick>(system_.NextJoystickId(), name, typeGuid, Guid::FromName(identity));
  // The sink holds the raw SDL handle, so it must not be called after the handle is closed;
  // closeController removes it first. Levels must be within 0..1 to fit SDL's 16 bits: 0.5 becomes
  // 32767 and 1 becomes 65535.
  joystick->SetRumbleSink([gc](float low, float high, unsigned ms) {
    SDL_GameControllerRumble(gc, static_cast<Uint16>(low * 65535.0f), static_cast<Uint16>(high * 65535.0f), ms);
  });
  controllers_[instance] = gc;
  // The pointer is moved away here, so the id is read from the returned reference.
  Joystick& added = system_.ConnectJoystick(std::move(joystick));
  joystickIds_[instance] = added.id();
}

void SdlInputBackend::closeController(int instanceId) {
  auto it = controllers_.find(instanceId);
  if (it == controllers_.end()) return;
  auto id = joystickIds_.find(instanceId);
  if (id != joystickIds_.end()) {
    // The order matters: the sink is emptied while the handle is still open, then the joystick is
    // disconnected, and only then is the handle closed.
    if (Joystick* j = system_.GetJoystick(id->second)) j->SetRumbleSink({});
    system_.DisconnectJoystick(id->second);
    joystickIds_.erase(id);
  }
  SDL_GameControllerClose(it->second);
  controllers_.erase(it);
}

void SdlInputBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocused(false);
      // SDL sends this event for size changes made by the program as well as by the user.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::SetSize(event.window.data1, event.window.data2);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat sends further key-down events for a key that is already held; they change
      // nothing.
      if (event.key.repeat) break;
      system_.keyboard().SetKey(static_cast<int>(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a real touch
      system_.mouse().AddMotion(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
      system_.mouse().SetPosition(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      // Only motion with the left button held counts as a finger moving, since a finger has no
      // hover.
      if (system_.mouseAsTouch() && (event.motion.state & SDL_BUTTON_LMASK))
        system_.touchController().TouchMove(k_MouseFingerId, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const int element = mouseElement(event.button.button);
      if (element >= 0) system_.mouse().SetButton(element, down);
      system_.mouse().SetPosition(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (system_.mouseAsTouch() && event.button.button == SDL_BUTTON_LEFT) {
        if (down) system_.touchController().TouchDown(k_MouseFingerId, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        else system_.touchController().TouchUp(k_MouseFingerId);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      system_.mouse().AddWheel(static_cast<float>(event.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they are scaled to its size: x =
      // 0.25 at a width of 800 gives 200.
      const float x = event.tfinger.x * static_cast<float>(Screen::width());
      const float y = event.tfinger.y * static_cast<float>(Screen::height());
      const long long finger = static_cast<long long>(event.tfinger.fingerId);
      auto& touch = system_.touchController();
      if (event.type == SDL_FINGERDOWN) touch.TouchDown(finger, x, y);
      else if (event.type == SDL_FINGERMOTION) touch.TouchMove(finger, x, y);
      else touch.TouchUp(finger);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL puts the device index in this field; for a removed one it is the
      // instance id, so the two must not be mixed up.
      openController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      closeController(event.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      auto id = joystickIds_.find(event.caxis.which);
      const int element = axisElement(event.caxis.axis);
      if (id == joystickIds_.end() || element < 0) break;
      float v = static_cast<float>(event.caxis.value) / 32767.0f;
      // SDL's range is lopsided: -32768 / 32767 lies just below -1, so it is cut off here. The
      // triggers run from 0 to 32767 and give 0..1.
      if (v < -1.0f) v = -1.0f;
      // SDL's sticks have y down; ours have up positive.
      if (element == GamepadElement::LeftStickY || element == GamepadElement::RightStickY) v = -v;
      if (Joystick* j = system_.GetJoystick(id->second)) j->SetAxis(element, v);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto id = joystickIds_.find(event.cbutton.which);
      // SDL numbers the buttons from A (0) to d-pad right (14), and the offset below needs the
      // gamepad elements from ButtonSouth on to be in that same order. Higher numbers, such as
      // paddles, are dropped.
      if (id == joystickIds_.end() || event.cbutton.button >= 15) break;
      if (Joystick* j = system_.GetJoystick(id->second))
        j->SetButton(GamepadElement::ButtonSouth + event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
