/*
 * Answers rumble's questions from input player 0, fetched anew on each call; without an input
 * system or player, the answers are false and null.
 */
#include "flow/InputPlayerRumbleOutput.h"

#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"

namespace {
engine::InputPlayer* player0() {
  engine::InputSystem* input = engine::InputSystem::Get();
  return input ? input->GetPlayer(0) : nullptr;
}
}  // namespace

bool InputPlayerRumbleOutput::LastActiveControllerIsJoystick() const {
  engine::InputPlayer* player = player0();
  engine::Controller* last = player ? player->lastActiveController() : nullptr;
  return last && last->type() == engine::ControllerType::Joystick;
}

IRumbleJoystick* InputPlayerRumbleOutput::LastActiveJoystick() {
  engine::InputPlayer* player = player0();
  engine::Joystick* joystick = player ? player->lastActiveJoystick() : nullptr;
  if (!joystick) return nullptr;
  // Rebuilds the one stored wrapper in place, so the next successful call replaces what an earlier
  // returned pointer refers to.
  current_.emplace(*joystick);
  return &*current_;
}
