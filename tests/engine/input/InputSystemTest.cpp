#include <SDL.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/MouseElement.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/TouchElement.h"
#include "engine/input/UserDataStore.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/ScopedGlobals.h"

namespace inputtest {
namespace {
using A = InputConsts::Action;
using engine::GamepadElement;

// Writes down every call the input system makes into the store, and what it saw then.
class SpyStore : public engine::UserDataStore {
 public:
  explicit SpyStore(engine::InputSystem& input) : input_(input) {}
  // Loads and saves do nothing and leave no entry, so the exact list compared in the test holds
  // only the four kinds of notification.
  int Load() override { return 0; }
  void LoadControllerData(int, engine::ControllerType, int) override {}
  void LoadControllerData(engine::ControllerType, int) override {}
  void LoadPlayerData(int) override {}
  void LoadInputBehavior(int, int) override {}
  void Save() override {}
  void SaveControllerData(int, engine::ControllerType, int) override {}
  void SaveControllerData(engine::ControllerType, int) override {}
  void SavePlayerData(int) override {}
  void SaveInputBehavior(int, int) override {}
  void SaveControllerMap(int, const engine::ControllerMap&) override {}
  std::unique_ptr<engine::ControllerMap> LoadControllerMap(int, const engine::ControllerIdentifier&, int, int) override {
    return nullptr;
  }
  void OnInitialize() override { calls.push_back("initialize"); }
  void OnControllerConnected(const engine::ControllerStatusChangedEventArgs& a) override { calls.push_back("connected " + held(a)); }
  void OnControllerDisconnected(const engine::ControllerStatusChangedEventArgs& a) override {
    calls.push_back("disconnected " + held(a));
  }
  void OnControllerPreDisconnect(const engine::ControllerStatusChangedEventArgs& a) override {
    calls.push_back("pre-disconnect " + held(a));
  }

  std::vector<std::string> calls;

 private:
  // "held" when player 0 still holds the joystick and has its maps.
  std::string held(const engine::ControllerStatusChangedEventArgs& a) {
    auto* p = input_.GetPlayer(0);
    // The joystick must also still be found by its id, so "gone" means that at least one of the
    // three conditions has failed. This runs inside the callback and so records the state at the
    // moment of the call, which is what tells the pre-disconnect notice from the disconnect.
    const bool holds = p->ContainsController(a.controllerType, a.controllerId) && !p->GetMaps(a.controllerType, a.controllerId).empty() &&
                       input_.GetJoystick(a.controllerId) != nullptr;
    return holds ? "held" : "gone";
  }
  engine::InputSystem& input_;
};

TEST_F(InputTest, AboutToDisconnectIsRaisedWhileTheJoystickIsStillAssigned) {
  SpyStore store(*input_);
  input_->SetUserDataStore(&store);
  std::vector<std::string> events;
  auto sub1 = engine::Subscription(input_->controllerPreDisconnect(),
                                   std::function<void(const engine::ControllerStatusChangedEventArgs&)>([&](const auto& a) {
                                     events.push_back(std::string("pre ") + (player_->ContainsController(a.controllerType, a.controllerId) ? "held" : "gone"));
                                   }));
  auto sub2 = engine::Subscription(input_->controllerDisconnected(),
                                   std::function<void(const engine::ControllerStatusChangedEventArgs&)>([&](const auto& a) {
                                     events.push_back(std::string("disconnected ") +
                                                      (player_->ContainsController(a.controllerType, a.controllerId) ? "held" : "gone"));
                                   }));
  auto& pad = input_->AddVirtualJoystick("Test Pad");
  // Copied now because the second DisconnectJoystick call needs the id after the joystick has
  // gone.
  const int id = pad.id();
  // The press makes the pad the last active controller and holds Hook down, so the checks after
  // the disconnect can show that both are cleared.
  pad.SetButton(GamepadElement::ButtonSouth, true);
  FrameWithoutStep();
  ASSERT_EQ(player_->lastActiveController(), &pad);
  EXPECT_TRUE(input_->DisconnectJoystick(id));
  // The joystick is already gone, so a second call with the same id reports false and adds nothing
  // to the lists compared below.
  EXPECT_FALSE(input_->DisconnectJoystick(id));
  EXPECT_EQ(store.calls, (std::vector<std::string>{"initialize", "connected held", "pre-disconnect held", "disconnected gone"}));
  EXPECT_EQ(events, (std::vector<std::string>{"pre held", "disconnected gone"}));
  EXPECT_EQ(player_->lastActiveController(), nullptr);
  EXPECT_EQ(player_->joystickCount(), 0);
  FrameWithoutStep();
  EXPECT_FALSE(player_->GetButton(A::Hook));
  // The store lives on this test's stack, while TearDown destroys the engine only after the test
  // body has ended. The system must let go of the store before that.
  input_->SetUserDataStore(nullptr);
}

TEST_F(InputTest, JoysticksGetStableIdsAndAreAutoAssignedToPlayerZeroOnly) {
  // Both pads get the same name and the same hardware GUID, so only the id and the instance GUID
  // can tell them apart.
  auto& a = input_->AddVirtualJoystick("Pad", *engine::Guid::Parse("03000000-5e04-0000-8e02-000010010000"));
  auto& b = input_->AddVirtualJoystick("Pad", *engine::Guid::Parse("03000000-5e04-0000-8e02-000010010000"));
  EXPECT_NE(a.id(), b.id());
  EXPECT_NE(a.deviceInstanceGuid(), b.deviceInstanceGuid());
  EXPECT_EQ(a.hardwareTypeGuid().ToString(), "03000000-5e04-0000-8e02-000010010000");
  EXPECT_EQ(player_->joystickCount(), 2);
  EXPECT_EQ(input_->systemPlayer()->joystickCount(), 0);
  EXPECT_NE(player_->GetMap(engine::ControllerType::Joystick, b.id(), 0, 0), nullptr);
  // One joystick may belong to two players.
  input_->systemPlayer()->AddController(a, false);
  EXPECT_TRUE(player_->ContainsController(a));
  // The second argument decides who keeps the joystick: false above left it with player 0 as well,
  // true takes it away from player 0.
  input_->systemPlayer()->AddController(a, true);
  EXPECT_FALSE(player_->ContainsController(a));

  // Taken away and given back, the joystick keeps the player's changes to its maps.
  player_->GetMap(engine::ControllerType::Joystick, a.id(), 0, 0)->DeleteElementMapsWithAction(InputConsts::Action::Hook);
  a.SetButton(GamepadElement::ButtonSouth, true);
  FrameWithoutStep();
  EXPECT_FALSE(player_->GetButton(A::Hook)) << "no longer held: its maps are not read";
  player_->AddController(a, true);
  FrameWithoutStep();
  // South is still down and is bound to both Hook and UISubmit. Hook stays up because its binding
  // was deleted, and UISubmit shows that the map is being read again.
  EXPECT_FALSE(player_->GetButton(A::Hook));
  EXPECT_TRUE(player_->GetButton(A::UISubmit));
}

TEST(InputDesktopDefaults, KeyboardDrivesAVirtualPadAndTheMouseActsAsAFinger) {
  engine::Engine e;
  auto& input = engine::InputSystem::Install(e);
  ASSERT_TRUE(input.keyboardAsGamepad());
  ASSERT_TRUE(input.mouseAsTouch());
  engine::Joystick* pad = input.keyboardGamepad();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->name(), engine::InputSystem::k_KeyboardGamepadName);
  auto* player = input.GetPlayer(0);
  EXPECT_TRUE(player->ContainsController(*pad));

  // The title switches the keyboard controller off: the pad still moves.
  input.SetKeyboardEnabled(false);
  input.keyboard().SetKey(SDL_SCANCODE_D, true);
  e.Frame(0.005);
  EXPECT_FLOAT_EQ(pad->GetValue(GamepadElement::LeftStickX), 1.0f);
  EXPECT_FLOAT_EQ(player->GetAxis(A::Move_Horizontal), 1.0f);
  // The key came from the keyboard, but the activity counts for the pad it drives.
  EXPECT_EQ(player->lastActiveController(), pad);

  // A left click on the touch layout is a finger.
  auto& touch = input.touchController();
  auto& button = touch.AddButton(engine::TouchElement::MenuButton);
  // The region covers 0 to 100 pixels both ways and leads to the button, so the click at 50, 50
  // lands on it.
  touch.AddRegion({0, 0, 100, 100}, nullptr, &button);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 50;
  down.button.y = 50;
  input.HandleSdlEvent(down);
  e.Frame(0.005);
  EXPECT_TRUE(player->GetButton(A::Pause));
  // Copied so that the release carries the same button and position as the press.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  input.HandleSdlEvent(up);
  e.Frame(0.005);
  EXPECT_FALSE(player->GetButton(A::Pause));

  // Both switch off.
  input.SetKeyboardAsGamepad(false);
  input.SetMouseAsTouch(false);
  // The keyboard's pad was the only joystick, so none is left and pad is not to be used from here
  // on.
  EXPECT_EQ(input.joystickCount(), 0);
  input.HandleSdlEvent(down);
  e.Frame(0.005);
  EXPECT_FALSE(player->GetButton(A::Pause));
  EXPECT_TRUE(input.mouse().GetValue(engine::MouseElement::LeftButton) > 0.5f) << "still a mouse click";
}

TEST(InputDesktopDefaults, PressesQuickerThanAFrameStillReachThePadAndCountAsAnyButton) {
  engine::Engine e;
  auto& input = engine::InputSystem::Install(e);
  engine::Joystick* pad = input.keyboardGamepad();
  ASSERT_NE(pad, nullptr);
  input.SetKeyboardEnabled(false);
  e.Frame(0.005);

  // A key tapped and let go between two frames: the pad's A goes down for one frame.
  input.keyboard().SetKey(SDL_SCANCODE_RETURN, true);
  // Down and up both arrive before the next frame, so reading only the current key state would
  // find nothing pressed. The press has to be remembered until a frame has passed it on.
  input.keyboard().SetKey(SDL_SCANCODE_RETURN, false);
  e.Frame(0.005);
  EXPECT_FLOAT_EQ(pad->GetValue(GamepadElement::ButtonSouth), 1.0f);
  EXPECT_TRUE(input.GetAnyButtonDown());
  e.Frame(0.005);
  EXPECT_FLOAT_EQ(pad->GetValue(GamepadElement::ButtonSouth), 0.0f);
  EXPECT_FALSE(input.GetAnyButtonDown());

  // A finger on the screen where no on-screen control lies is a press too: on a phone the
  // screen is the button.
  input.touchController().TouchDown(3, 500, 400);
  input.touchController().TouchUp(3);
  e.Frame(0.005);
  EXPECT_TRUE(input.GetAnyButtonDown());
  // Nothing new has happened since the last frame, so the touch must not count as a press a second
  // time.
  e.Frame(0.005);
  EXPECT_FALSE(input.GetAnyButtonDown());
}

TEST_F(InputTest, WindowEventsReachTheApplicationAndTheScreen) {
  // The events below change state that Screen and Application hold for the whole process. The
  // guards are there to keep those changes from reaching other tests.
  const testsupport::ScopedScreenSize screen;
  const testsupport::ScopedApplicationFocus focus;
  const testsupport::ScopedApplicationQuit quitRequest;
  // Clears a request left by an earlier test, so that the last check can only be met by the
  // SDL_QUIT sent here.
  engine::Application::ResetQuitForTests();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 800;
  e.window.data2 = 450;
  input_->HandleSdlEvent(e);
  EXPECT_EQ(engine::Screen::width(), 800);
  EXPECT_EQ(engine::Screen::height(), 450);
  // The same event object is sent again with another window event id. data1 and data2 still hold
  // the old size, which plays no part in a focus change.
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input_->HandleSdlEvent(e);
  EXPECT_FALSE(engine::Application::isFocused());
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  input_->HandleSdlEvent(e);
  EXPECT_TRUE(engine::Application::isFocused());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  input_->HandleSdlEvent(quit);
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(InputTest, KeyEventsFeedTheKeyboardAndTheRawState) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F1;
  input_->HandleSdlEvent(e);
  FrameWithoutStep();
  EXPECT_TRUE(input_->GetRawKeyDown(SDL_SCANCODE_F1));
  // GetRawKeyDown is true for one frame after the event, while GetRawKey stays true until the
  // key-up. Both change with the frame and need no physics step.
  FrameWithoutStep();
  EXPECT_TRUE(input_->GetRawKey(SDL_SCANCODE_F1));
  EXPECT_FALSE(input_->GetRawKeyDown(SDL_SCANCODE_F1));
  e.type = SDL_KEYUP;
  input_->HandleSdlEvent(e);
  FrameWithoutStep();
  EXPECT_FALSE(input_->GetRawKey(SDL_SCANCODE_F1));
}

TEST_F(InputTest, VibrationHonoursEachMotorsDuration) {
  auto& pad = input_->AddVirtualJoystick("Rumble Pad");
  std::vector<std::tuple<float, float, unsigned>> sent;
  pad.SetRumbleSink([&](float low, float high, unsigned ms) { sent.emplace_back(low, high, ms); });
  pad.SetVibration(0, 0.8f, 0.1f);
  // The arguments are motor, strength and seconds. Each call sends the strengths of both motors
  // with one common duration, here the 0.5 s of motor 1, so the engine itself has to stop motor 0
  // after its 0.1 s.
  pad.SetVibration(1, 0.4f, 0.5f);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(std::get<2>(sent.back()), 500u) << "the device runs as long as the longer motor";
  // 0.15 s is past the 0.1 s of motor 0 and short of the 0.5 s of motor 1. That brings one more
  // command, the third, with motor 0 at zero and motor 1 unchanged.
  for (int i = 0; i < 6; ++i) engine_->Frame(0.025);  // 0.15 s
  EXPECT_FLOAT_EQ(pad.GetVibration(0), 0.0f) << "the shorter motor was stopped here";
  EXPECT_FLOAT_EQ(pad.GetVibration(1), 0.4f);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_FLOAT_EQ(std::get<0>(sent.back()), 0.0f);
  EXPECT_FLOAT_EQ(std::get<1>(sent.back()), 0.4f);
  // Stopping is sent to the device too, as a command with a duration of 0.
  pad.StopVibration();
  EXPECT_EQ(std::get<2>(sent.back()), 0u);
}

}  // namespace
}  // namespace inputtest
