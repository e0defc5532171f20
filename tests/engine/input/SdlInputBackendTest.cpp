/*
 * Attaches a virtual game controller inside SDL and follows it through the input system from its
 * arrival, through a button press and a stick push, to its removal. The system pumps SDL's events
 * itself here, so each change on the SDL side needs a frame before its effect can be checked.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include "tests/engine/input/InputTestSupport.h"

namespace inputtest {
namespace {

// A game controller plugged in through SDL itself (SDL's virtual joystick, no display needed).
TEST(SdlInputBackend, GameControllersArriveMoveAndLeaveThroughSdl) {
  // SDL by default drops joystick events while the application has no focused window, and this
  // test opens none.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  engine::Engine e;
  engine::InputSystem::Options options;
  options.pumpSdlEvents = true;
  options.keyboardAsGamepad = false;
  auto& input = engine::InputSystem::Install(e, options);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Velmora Test Pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  if (device < 0) GTEST_SKIP() << "SDL cannot make a virtual joystick here: " << SDL_GetError();
  e.Frame(0.005);
  engine::Joystick* pad = nullptr;
  for (auto* j : input.joysticks()) {
    if (j->name() == "Velmora Test Pad") pad = j;
  }
  ASSERT_NE(pad, nullptr);
  EXPECT_FALSE(pad->hardwareTypeGuid().IsEmpty());
  EXPECT_EQ(pad->hardwareTypeGuid().ToString(), engine::Guid::Parse(pad->hardwareTypeGuid().ToString())->ToString());
  // Saved now because the pad is looked up by id after it has been removed, when the pointer can
  // no longer be used.
  const int id = pad->id();

  // This finds only joysticks that are already open, so a result also shows that the input system
  // opened the device. It takes an instance id, while attach and detach work with the device
  // index.
  SDL_Joystick* sdl = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(sdl, nullptr);
  SDL_JoystickSetVirtualButton(sdl, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(sdl, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up
  e.Frame(0.005);
  e.Frame(0.005);
  auto* player = input.GetPlayer(0);
  EXPECT_TRUE(player->GetButton(InputConsts::Action::Hook));
  EXPECT_FLOAT_EQ(player->GetAxis(InputConsts::Action::Move_Vertical), 1.0f);

  bool heldWhenLeaving = false;
  engine::Subscription sub(input.controllerPreDisconnect(), std::function<void(const engine::ControllerStatusChangedEventArgs&)>(
                                                                [&](const auto& a) { heldWhenLeaving = player->ContainsController(a.controllerType, a.controllerId); }));
  SDL_JoystickDetachVirtual(device);
  e.Frame(0.005);
  EXPECT_EQ(input.GetJoystick(id), nullptr);
  EXPECT_TRUE(heldWhenLeaving);
}

}  // namespace
}  // namespace inputtest
