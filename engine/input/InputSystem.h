#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/input/ControllerStatusChangedEventArgs.h"
#include "engine/input/InputConfiguration.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/TouchController.h"

union SDL_Event;

namespace engine {

class Engine;
class InputMapper;
class InputRecorder;
class InputReplayer;
class SdlInputBackend;
class UserDataStore;

// The input-mapping library as a part of the frame: it takes every controller's snapshot first
// in each frame, turns it into the players' actions, and closes each physics step's reads.
class InputSystem : public EngineSystem {
 public:
  struct Options {
    // The window runner: pump SDL's events (quit, focus, window size, devices) and open SDL game
    // controllers. Off for headless runs and tests, which need no display.
    bool pumpSdlEvents = false;
    // On a desktop the keyboard drives a virtual game controller and the mouse acts as a finger.
    bool keyboardAsGamepad = true;
    bool mouseAsTouch = true;
    // Where actions.json and default-maps.json are; empty: content/input.
    std::string configurationDirectory;
  };

  static constexpr int k_SystemPlayerId = 9999999;
  static constexpr const char* k_KeyboardGamepadName = "Keyboard Gamepad";

  // Makes the system, loads the configuration and joins it to the engine's frame.
  static InputSystem& Install(Engine& engine, Options options);
  static InputSystem& Install(Engine& engine) { return Install(engine, Options{}); }
  // The current engine's input system, or nullptr.
  static InputSystem* Get();

  InputSystem(Engine& engine, Options options);
  ~InputSystem() override;

  int order() const override { return -1000; }
  void PollInput() override;
  void PhysicsStep(float dt) override;

  Engine& engine() { return engine_; }
  bool isReady() const { return ready_; }
  const InputConfiguration& configuration() const { return config_; }
  const InputAction* GetAction(int actionId) const { return config_.FindAction(actionId); }
  const InputAction* GetAction(std::string_view name) const { return config_.FindAction(name); }

  // Players, in the configuration's order (the System player included).
  const std::vector<InputPlayer*>& players() const { return playerList_; }
  InputPlayer* GetPlayer(int playerId) const;
  InputPlayer* GetPlayer(std::string_view name) const;
  InputPlayer* systemPlayer() const { return GetPlayer(k_SystemPlayerId); }

  // Controllers.
  Keyboard& keyboard() { return keyboard_; }
  const Keyboard& keyboard() const { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  TouchController& touchController() { return touch_; }
  std::vector<Joystick*> joysticks() const;
  int joystickCount() const { return static_cast<int>(joysticks_.size()); }
  Joystick* GetJoystick(int joystickId) const;
  Controller* GetController(ControllerType type, int controllerId);
  Controller* GetController(const ControllerIdentifier& identifier);
  Controller* lastActiveController() const { return lastActive_; }
  void SetKeyboardEnabled(bool enabled) { keyboard_.SetEnabled(enabled); }
  void SetMouseEnabled(bool enabled) { mouse_.SetEnabled(enabled); }

  // Hot-plug. Connecting assigns the joystick (when the configuration says so), gives it its
  // default maps and raises the connect event. Disconnecting raises about-to-disconnect while
  // the joystick is still assigned, then tears it down, then raises disconnected.
  Joystick& ConnectJoystick(std::unique_ptr<Joystick> joystick);
  Joystick& AddVirtualJoystick(const std::string& name, Guid hardwareTypeGuid = {}, Guid deviceInstanceGuid = {});
  bool DisconnectJoystick(int joystickId);
  int NextJoystickId() const { return nextJoystickId_; }
  void AutoAssignJoysticks();
  // The configuration's default map for a connected controller; nullptr when it is not
  // connected or has no default for that category and layout.
  std::unique_ptr<ControllerMap> CreateDefaultMap(const ControllerIdentifier& controller, int categoryId, int layoutId);

  Event<const ControllerStatusChangedEventArgs&>& controllerConnected() { return connected_; }
  Event<const ControllerStatusChangedEventArgs&>& controllerPreDisconnect() { return preDisconnect_; }
  Event<const ControllerStatusChangedEventArgs&>& controllerDisconnected() { return disconnected_; }
  Event<Controller&>& lastActiveControllerChanged() { return lastActiveChanged_; }

  // The game's store; the system does not own it. Plugging one in after start-up initialises it.
  void SetUserDataStore(UserDataStore* store);
  UserDataStore* userDataStore() const { return store_; }

  // Desktop stand-ins.
  void SetKeyboardAsGamepad(bool enabled);
  bool keyboardAsGamepad() const { return keyboardGamepad_ != nullptr; }
  Joystick* keyboardGamepad() const { return keyboardGamepad_; }
  void SetMouseAsTouch(bool enabled) { mouseAsTouch_ = enabled; }
  bool mouseAsTouch() const { return mouseAsTouch_; }
  // The raw keyboard, whatever the keyboard controller's enabled state (the debug menu).
  bool GetRawKey(int scanCode) const;
  bool GetRawKeyDown(int scanCode) const;
  // A button of any enabled controller went down this frame, or a finger touched the screen
  // ("press any button"; on a phone the screen is the button). A replay holds
  // actions, not buttons: while one runs, an action of any player going down stands for the press.
  bool GetAnyButtonDown() const;

  // One SDL event, as the pump gives it; tests may feed made-up events.
  void HandleSdlEvent(const SDL_Event& event);

  // Per-step input record and replay. Replay serves every player's reads from the file, step by
  // step, and ignores the live controllers.
  bool StartRecording(const std::string& path);
  void StopRecording();
  bool StartReplay(const std::string& path);
  bool isReplaying() const { return replayer_ != nullptr; }
  bool replayFinished() const;
  Event<>& replayEnded() { return replayEnded_; }

  // Engine-internal: mappers listen after the snapshots of each frame.
  void registerMapper(InputMapper* mapper);
  void unregisterMapper(InputMapper* mapper);
  ControllerMap* findMap(int mapId, InputPlayer** owner = nullptr) const;
  double realTime() const;

 private:
  void initialisePlayers();
  void disconnectAll();
  ControllerStatusChangedEventArgs argsFor(const Controller& c) const;
  void loadReplayStep();

  Engine& engine_;
  Options options_;
  InputConfiguration config_;
  bool ready_ = false;
  std::vector<std::unique_ptr<InputPlayer>> players_;
  std::vector<InputPlayer*> playerList_;
  Keyboard keyboard_;
  Mouse mouse_;
  TouchController touch_;
  std::vector<std::unique_ptr<Joystick>> joysticks_;
  int nextJoystickId_ = 0;
  Joystick* keyboardGamepad_ = nullptr;
  bool mouseAsTouch_ = true;
  Controller* lastActive_ = nullptr;
  UserDataStore* store_ = nullptr;
  std::unique_ptr<SdlInputBackend> sdl_;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<InputReplayer> replayer_;
  std::vector<InputMapper*> mappers_;
  std::vector<InputMapper*> mappersWalked_;  // PollInput's buffers, kept to be reused
  std::vector<Controller*> becameActive_;
  std::bitset<512> rawKeys_;
  std::bitset<512> rawKeysPrevious_;
  long long stepIndex_ = 0;
  Event<const ControllerStatusChangedEventArgs&> connected_;
  Event<const ControllerStatusChangedEventArgs&> preDisconnect_;
  Event<const ControllerStatusChangedEventArgs&> disconnected_;
  Event<Controller&> lastActiveChanged_;
  Event<> replayEnded_;
};

}  // namespace engine
