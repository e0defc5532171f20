#pragma once

#include <unordered_map>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputSystem;

// The SDL side of input: the event pump of the window runner (quit, focus, window size, keys,
// mouse, fingers, game controllers with hot-plug and rumble).
class SdlInputBackend {
 public:
  // The mouse's touch id: chosen so no real finger id meets it.
  static constexpr long long k_MouseFingerId = -7700;

  SdlInputBackend(InputSystem& system, bool openGameControllers);
  ~SdlInputBackend();
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  void Pump();
  void Handle(const SDL_Event& event);

 private:
  void openController(int deviceIndex);
  void closeController(int instanceId);

  InputSystem& system_;
  bool devices_ = false;
  std::unordered_map<int, _SDL_GameController*> controllers_;  // by SDL instance id
  std::unordered_map<int, int> joystickIds_;                    // SDL instance id -> our id
};

}  // namespace engine
