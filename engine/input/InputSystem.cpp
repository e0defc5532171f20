/*
 * Owns the controllers and players and drives them through each frame. PollInput gathers device
 * state, takes the controller snapshots, lets the players sample them and then updates the
 * mappers; PhysicsStep records what the players read, closes their step and moves stepIndex_ on.
 * During a replay the players get their readings from the record instead of sampling, and both
 * methods load the step at stepIndex_. Joysticks come and go through ConnectJoystick and
 * DisconnectJoystick, which tell the store first and the event listeners after it.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/files/Paths.h"
#include "engine/input/InputMapper.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/KeyboardGamepad.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/UserDataStore.h"

namespace engine {

// One system per engine: a second call returns the first system and ignores the new options.
InputSystem& InputSystem::Install(Engine& engine, Options options) {
  if (auto* existing = engine.GetSystem<InputSystem>()) {
    Log::Warning("Input: the input system is already installed");
    return *existing;
  }
  return engine.AddSystem(std::make_unique<InputSystem>(engine, std::move(options)));
}

InputSystem* InputSystem::Get() { return Engine::HasCurrent() ? Engine::Current().GetSystem<InputSystem>() : nullptr; }

InputSystem::InputSystem(Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {
  const std::string dir = options_.configurationDirectory.empty() ? Paths::ContentFile("input") : options_.configurationDirectory;
  config_.LoadFromDirectory(dir);
  // Touch is marked connected before the players are made, because initialisePlayers may hand it
  // to them.
  touch_.setConnected(true);
  initialisePlayers();
  sdl_ = std::make_unique<SdlInputBackend>(*this, options_.pumpSdlEvents);
  mouseAsTouch_ = options_.mouseAsTouch;
  // Needs the players in place, since connecting the virtual joystick may assign it to one. No
  // store is plugged in yet, so none is told of it.
  if (options_.keyboardAsGamepad) SetKeyboardAsGamepad(true);
  ready_ = true;
}

// The order matters. Mappers are detached first, and the SDL backend goes while the players and
// joysticks it can reach through this system still exist. Members are destroyed in reverse order
// of declaration, so joysticks_ dies before players_; each player must therefore forget the
// joysticks here.
InputSystem::~InputSystem() {
  for (auto* m : mappers_) m->detachSystem();
  mappers_.clear();
  StopRecording();
  sdl_.reset();
  for (auto& p : players_) {
    for (auto& j : joysticks_) p->forgetController(*j);
  }
}

void InputSystem::initialisePlayers() {
  for (const auto& def : config_.players) {
    if (GetPlayer(def.id)) {
      Log::Warning("Input configuration: player id " + std::to_string(def.id) + " appears twice; the second was skipped");
      continue;
    }
    players_.push_back(std::make_unique<InputPlayer>(*this, def.id, def.name));
    // The plain pointer stays valid as players_ grows, because the vector moves only the
    // unique_ptrs and not the players.
    playerList_.push_back(players_.back().get());
    InputPlayer& p = *players_.back();
    if (def.startWithKeyboard) p.SetHasKeyboard(true);
    if (def.startWithMouse) p.SetHasMouse(true);
    if (def.startWithTouch) p.AddController(touch_, false);
  }
  if (!GetPlayer(0)) Log::Error("Input configuration: there is no player 0");
}

InputPlayer* InputSystem::GetPlayer(int playerId) const {
  for (auto* p : playerList_) {
    if (p->id() == playerId) return p;
  }
  return nullptr;
}

InputPlayer* InputSystem::GetPlayer(std::string_view name) const {
  for (auto* p : playerList_) {
    if (p->name() == name) return p;
  }
  return nullptr;
}

std::vector<Joystick*> InputSystem::joysticks() const {
  std::vector<Joystick*> out;
  for (const auto& j : joysticks_) out.push_back(j.get());
  return out;
}

Joystick* InputSystem::GetJoystick(int joystickId) const {
  for (const auto& j : joysticks_) {
    if (j->id() == joystickId) return j.get();
  }
  return nullptr;
}

// The id is ignored for the keyboard and mouse, of which there is one each. A joystick that is not
// connected, or another custom id, gives nullptr.
Controller* InputSystem::GetController(ControllerType type, int controllerId) {
  switch (type) {
    case ControllerType::Keyboard: return &keyboard_;
    case ControllerType::Mouse: return &mouse_;
    case ControllerType::Joystick: return GetJoystick(controllerId);
    case ControllerType::Custom: return controllerId == touch_.id() ? &touch_ : nullptr;
  }
  return nullptr;
}

Controller* InputSystem::GetController(const ControllerIdentifier& identifier) {
  return GetController(identifier.controllerType, identifier.controllerId);
}

ControllerStatusChangedEventArgs InputSystem::argsFor(const Controller& c) const { return {c.type(), c.id(), c.name()}; }

Joystick& InputSystem::ConnectJoystick(std::unique_ptr<Joystick> joystick) {
  // The counter only rises, so an id it has given out is not given again. If joystick 3 is
  // connected and another 3 arrives, the counter is at least 4; the newcomer takes that value and
  // the counter moves on.
  nextJoystickId_ = std::max(nextJoystickId_, joystick->id() + 1);
  if (GetJoystick(joystick->id())) {
    Log::Warning("Input: a joystick with id " + std::to_string(joystick->id()) + " is already connected; the new one gets id " +
                 std::to_string(nextJoystickId_));
    Joystick& old = *joystick;
    // The replacement is fully built from old before the assignment destroys it. The caller's own
    // object is then gone, so only the returned reference may be used.
    joystick = std::make_unique<Joystick>(nextJoystickId_++, old.name(), old.hardwareTypeGuid(), old.deviceInstanceGuid());
  }
  // Sets the joystick's clock before listeners run, so that a timed vibration they start ends at
  // the right moment.
  joystick->updateVibration(realTime());
  joysticks_.push_back(std::move(joystick));
  Joystick& j = *joysticks_.back();
  Log::Info("Input: joystick connected: " + j.name() + " (id " + std::to_string(j.id()) + ", " + j.hardwareTypeGuid().ToString() + ")");
  if (config_.autoAssignJoysticks) AutoAssignJoysticks();
  const auto args = argsFor(j);
  if (store_) store_->OnControllerConnected(args);
  connected_.Invoke(args);
  return j;
}

Joystick& InputSystem::AddVirtualJoystick(const std::string& name, Guid hardwareTypeGuid, Guid deviceInstanceGuid) {
  // The id is part of the name, so two virtual joysticks with the same name are still told apart.
  if (deviceInstanceGuid.IsEmpty()) deviceInstanceGuid = Guid::FromName(name + "|" + std::to_string(nextJoystickId_));
  return ConnectJoystick(std::make_unique<Joystick>(nextJoystickId_, name, hardwareTypeGuid, deviceInstanceGuid));
}

bool InputSystem::DisconnectJoystick(int joystickId) {
  auto it = std::find_if(joysticks_.begin(), joysticks_.end(), [&](const auto& j) { return j->id() == joystickId; });
  if (it == joysticks_.end()) return false;
  Joystick& j = **it;
  const auto args = argsFor(j);
  // Listeners (the store) read the joystick and its maps while it is still assigned.
  if (store_) store_->OnControllerPreDisconnect(args);
  preDisconnect_.Invoke(args);
  j.StopVibration();
  // Every pointer to the joystick is dropped before the erase below destroys it.
  for (auto& p : players_) p->forgetController(j);
  if (lastActive_ == &j) lastActive_ = nullptr;
  if (keyboardGamepad_ == &j) keyboardGamepad_ = nullptr;
  Log::Info("Input: joystick disconnected: " + j.name() + " (id " + std::to_string(j.id()) + ")");
  // Searched for again because the listeners above may have connected a joystick, which can
  // invalidate the iterator. The reference j survives that, but must not be used after this line.
  joysticks_.erase(std::find_if(joysticks_.begin(), joysticks_.end(), [&](const auto& x) { return x->id() == joystickId; }));
  if (store_) store_->OnControllerDisconnected(args);
  disconnected_.Invoke(args);
  return true;
}

// Leaves alone a joystick that any player holds. Each of the others goes to the first configured
// player that takes joysticks, so several free joysticks all land with the same player.
void InputSystem::AutoAssignJoysticks() {
  for (auto& j : joysticks_) {
    bool held = false;
    for (auto* p : playerList_) held = held || p->ContainsController(*j);
    if (held) continue;
    for (const auto& def : config_.players) {
      if (!def.assignJoysticks) continue;
      if (InputPlayer* p = GetPlayer(def.id)) {
        p->AddController(*j, false);
        break;
      }
    }
  }
}

std::unique_ptr<ControllerMap> InputSystem::CreateDefaultMap(const ControllerIdentifier& controller, int categoryId, int layoutId) {
  Controller* c = GetController(controller);
  return c ? config_.CreateDefaultMap(*c, categoryId, layoutId) : nullptr;
}

void InputSystem::SetUserDataStore(UserDataStore* store) {
  store_ = store;
  if (store_ && ready_) store_->OnInitialize();
}

void InputSystem::SetKeyboardAsGamepad(bool enabled) {
  if (enabled == keyboardAsGamepad()) return;
  if (enabled) {
    keyboardGamepad_ = &AddVirtualJoystick(k_KeyboardGamepadName, Guid::FromName("velmora-keyboard-gamepad"),
                                           Guid::FromName("velmora-keyboard-gamepad-device"));
  } else {
    // The id is saved and the pointer cleared first, so listeners to the disconnect already see
    // keyboardAsGamepad() as false.
    const int id = keyboardGamepad_->id();
    keyboardGamepad_ = nullptr;
    DisconnectJoystick(id);
  }
}

bool InputSystem::GetRawKey(int scanCode) const { return scanCode >= 0 && scanCode < 512 && rawKeys_[static_cast<std::size_t>(scanCode)]; }

bool InputSystem::GetRawKeyDown(int scanCode) const {
  // GetRawKey comes first because it also checks the range; a code outside 0 to 511 never reaches
  // the index.
  return GetRawKey(scanCode) && !rawKeysPrevious_[static_cast<std::size_t>(scanCode)];
}

bool InputSystem::GetAnyButtonDown() const {
  if (isReplaying()) {
    for (const InputPlayer* player : playerList_) {
      for (const InputAction& action : config_.actions) {
        if (player->GetButtonDown(action.id)) return true;
      }
    }
    return false;
  }
  auto wentDown = [](const Controller& controller) {
    if (!controller.enabled()) return false;
    for (const ControllerElement& element : controller.elements()) {
      if (element.type != ControllerElementType::Button) continue;
      // A press is a crossing of 0.5 between two snapshots: 0.4 to 0.6 counts, 0.6 to 0.9 does
      // not.
      if (controller.GetValue(element.id) > 0.5f && controller.GetPreviousValue(element.id) <= 0.5f) return true;
    }
    return false;
  };
  // A finger on the screen is a press on a phone, even where no on-screen control lies under it.
  if (touch_.AnyFingerWentDown()) return true;
  if (wentDown(keyboard_) || wentDown(mouse_) || wentDown(touch_)) return true;
  return std::any_of(joysticks_.begin(), joysticks_.end(), [&](const auto& joystick) { return wentDown(*joystick); });
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) { sdl_->Handle(event); }

double InputSystem::realTime() const { return engine_.time().unscaledTime; }

void InputSystem::PollInput() {
  if (options_.pumpSdlEvents) sdl_->Pump();
  // The old state must be kept before the reset below, or GetRawKeyDown could not tell a new press
  // from a held key.
  rawKeysPrevious_ = rawKeys_;
  // Only the keys held are visited: asking each of the 512 codes cost a lookup apiece.
  rawKeys_.reset();
  keyboard_.ForEachRawValue([this](int code, float value) {
    if (code >= 0 && static_cast<std::size_t>(code) < rawKeys_.size() && value > 0.5f) rawKeys_[static_cast<std::size_t>(code)] = true;
  });
  // Fed before the snapshots, so a key press reaches the virtual joystick in the same frame.
  if (keyboardGamepad_) KeyboardGamepad::Feed(keyboard_, *keyboardGamepad_);

  std::vector<Controller*>& becameActive = becameActive_;
  becameActive.clear();
  const auto snapshot = [&](Controller& c) {
    if (c.takeSnapshot()) becameActive.push_back(&c);
  };
  // The order decides ties: if the keyboard and touch both become active in one frame, the loop
  // below handles touch last and it stays the last active controller.
  snapshot(keyboard_);
  snapshot(mouse_);
  for (auto& j : joysticks_) snapshot(*j);
  snapshot(touch_);
  for (auto& j : joysticks_) j->updateVibration(realTime());

  if (replayer_) {
    // stepIndex_ does not move with frames, so a frame without a physics step gets the same
    // readings as the one before.
    loadReplayStep();
  } else {
    for (auto* p : playerList_) p->sample();
    for (auto* c : becameActive) {
      for (auto* p : playerList_) {
        if (p->ContainsController(*c)) p->noteActive(*c);
      }
      if (lastActive_ != c) {
        lastActive_ = c;
        lastActiveChanged_.Invoke(*c);
      }
    }
  }
  // A mapper's update may add or remove mappers: the walk is over a copy, reused frame to frame.
  std::vector<InputMapper*>& mappers = mappersWalked_;
  mappers.assign(mappers_.begin(), mappers_.end());
  for (auto* m : mappers) {
    // A mapper that an earlier update removed is skipped, as it may no longer exist. One added
    // during the walk waits for the next frame.
    if (std::find(mappers_.begin(), mappers_.end(), m) != mappers_.end()) m->update();
  }
}

// The readings are recorded before endStep closes the step, and the index moves on only after
// that, so a record's first line is step 0 and the next replay step is ready for the next physics
// step.
void InputSystem::PhysicsStep(float /*dt*/) {
  if (recorder_ && recorder_->isOpen()) {
    std::vector<std::vector<ActionReading>> readings;
    for (auto* p : playerList_) {
      std::vector<ActionReading> r;
      for (const auto& a : config_.actions) r.push_back(p->readStep(a.id));
      readings.push_back(std::move(r));
    }
    recorder_->WriteStep(stepIndex_, readings);
  }
  for (auto* p : playerList_) p->endStep();
  ++stepIndex_;
  if (replayer_) loadReplayStep();
}

bool InputSystem::StartRecording(const std::string& path) {
  std::vector<int> actions, players;
  // Both lists are built in the order PhysicsStep walks, which is what gives the positions in the
  // record their meaning.
  for (const auto& a : config_.actions) actions.push_back(a.id);
  for (auto* p : playerList_) players.push_back(p->id());
  auto recorder = std::make_unique<InputRecorder>();
  if (!recorder->Open(path, actions, players, engine_.time().fixedDeltaTime)) return false;
  // Replaced only after Open has succeeded, so a failed start leaves recorder_ and the step count
  // as they were.
  recorder_ = std::move(recorder);
  stepIndex_ = 0;
  engine_.tasks().SetInlineBackgroundWork(true);
  return true;
}

void InputSystem::StopRecording() {
  if (recorder_) recorder_->Close();
  const bool wasRecording = recorder_ != nullptr;
  recorder_.reset();
  // A running replay needs inline background work as well, so it is switched off only when none is
  // loaded. Without a recorder the setting is not touched, which matters because the destructor
  // calls this every time.
  if (wasRecording && !replayer_) engine_.tasks().SetInlineBackgroundWork(false);
}

bool InputSystem::StartReplay(const std::string& path) {
  std::vector<int> actions, players;
  for (const auto& a : config_.actions) actions.push_back(a.id);
  for (auto* p : playerList_) players.push_back(p->id());
  auto replayer = std::make_unique<InputReplayer>();
  if (!replayer->Load(path, actions, players)) return false;
  replayer_ = std::move(replayer);
  stepIndex_ = 0;
  // The recording ran its background work inline too; the replay takes the same steps.
  engine_.tasks().SetInlineBackgroundWork(true);
  // Loaded at once, so reads made before the next poll already come from the record.
  loadReplayStep();
  return true;
}

// The replayer is kept after the end, so isReplaying() stays true and the players go on getting
// empty readings.
bool InputSystem::replayFinished() const { return replayer_ && replayer_->EndsBefore(stepIndex_); }

void InputSystem::loadReplayStep() {
  // Static because the players are handed its address, which must outlive this call.
  static const std::vector<ActionReading> k_None;
  const auto* step = replayer_->Step(stepIndex_);
  // True only on the first step past the end. With two recorded steps, index 2 is past the end and
  // index 1 is not, so the event is raised; the index then becomes 3, and as 2 is also past the
  // end the test fails from then on.
  if (!step && replayer_->EndsBefore(stepIndex_) && !replayer_->EndsBefore(stepIndex_ - 1)) {
    Log::Info("Input replay: the record ends after step " + std::to_string(stepIndex_));
    // Once only: the next steps stay past the end.
    ++stepIndex_;
    replayEnded_.Invoke();
  }
  // Load has checked that every step has one entry per player, in this order, so i is valid in
  // both lists.
  for (std::size_t i = 0; i < playerList_.size(); ++i) playerList_[i]->setReplayStep(step ? &(*step)[i] : &k_None);
}

void InputSystem::registerMapper(InputMapper* mapper) { mappers_.push_back(mapper); }

void InputSystem::unregisterMapper(InputMapper* mapper) { std::erase(mappers_, mapper); }

// When no player has the map, owner is left unchanged.
ControllerMap* InputSystem::findMap(int mapId, InputPlayer** owner) const {
  for (auto* p : playerList_) {
    if (ControllerMap* m = p->FindMap(mapId)) {
      if (owner) *owner = p;
      return m;
    }
  }
  return nullptr;
}

}  // namespace engine
