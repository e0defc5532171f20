/*
 * Turns the player's axes and buttons into a snapshot of movement, aim and hook input. Reading a
 * player ends in ApplyInputDisables, which passes the snapshot through the copying SetInputData to
 * snap the move axes and blank whatever inputDisables masks. The installed hooks tell whether
 * touch or mouse is in use, and an empty hook counts as no.
 */
#include "hero/InputData.h"

#include <cmath>
#include <cstdio>

#include "engine/input/InputPlayer.h"
#include "foundation/Util/InputConsts.h"

InputData::Hooks& InputData::Hooks::Installed() {
  static Hooks hooks;
  return hooks;
}

const InputData& InputData::EmptyInput() {
  static const InputData emptyInputData;
  return emptyInputData;
}

bool InputData::isUsingTouchController() {
  const Hooks& hooks = Hooks::Installed();
  return hooks.isUsingTouchController && hooks.isUsingTouchController();
}

bool InputData::isUsingMouse() {
  const Hooks& hooks = Hooks::Installed();
  return hooks.isUsingMouse && hooks.isUsingMouse();
}

// Noise near rest becomes 0 and a strong push becomes full: 0.0005 gives 0, 0.5 stays, -0.8 gives
// -1. Snapping twice changes nothing more, which matters because a player's axes pass through here
// again in ApplyInputDisables.
float InputData::applySnapping(float axis) {
  if (std::fabs(axis) < 0.001f) return 0.0f;
  if (std::fabs(axis) > 0.75f) return axis > 0.0f ? 1.0f : -1.0f;
  return axis;
}

void InputData::reset() {
  moveAxis = {};
  aimAxis = {};
  NormalAttack = false;
  // The touch controls own the hold flag: they set it while the aim stick is touched.
  if (!isUsingTouchController()) HoldNormalAttack = false;
}

void InputData::SetInputData(const engine::InputPlayer& player) {
  using Action = InputConsts::Action;
  moveAxis.x = applySnapping(player.GetAxis(Action::Move_Horizontal));
  moveAxis.y = applySnapping(player.GetAxis(Action::Move_Vertical));
  aimAxis = {player.GetAxis(Action::Aim_Horizontal), player.GetAxis(Action::Aim_Vertical)};
  if (isUsingTouchController()) {
    // With the stick at (0, 0) before and (0.3, 0) now, the press is set. This branch never clears
    // NormalAttack; reset() does.
    const engine::Vector2 previous{player.GetAxisPrev(Action::Aim_Horizontal), player.GetAxisPrev(Action::Aim_Vertical)};
    const bool previousZero = previous.x == 0.0f && previous.y == 0.0f;
    const bool aimZero = aimAxis.sqrMagnitude() < 1e-10f;
    if (!aimZero && previousZero) {
      // Pushing the aim stick out of rest is the hook press.
      NormalAttack = true;
    } else if (aimZero && !HoldNormalAttack && !previousZero) {
      // In the step after the stick is let go, its last direction still counts.
      aimAxis = previous;
    }
  } else {
    NormalAttack = player.GetButtonDown(Action::Hook);
    HoldNormalAttack = player.GetButton(Action::Hook);
  }
  ApplyInputDisables();
}

void InputData::SetInputData(const InputData& other) {
  const InputData source = other;  // other may be this snapshot
  moveAxis.x = isDisabled(INPUT_TYPE_X) ? 0.0f : applySnapping(source.moveAxis.x);
  moveAxis.y = isDisabled(INPUT_TYPE_Y) ? 0.0f : applySnapping(source.moveAxis.y);
  aimAxis.x = isDisabled(INPUT_TYPE_AIMX) ? 0.0f : source.aimAxis.x;
  aimAxis.y = isDisabled(INPUT_TYPE_AIMY) ? 0.0f : source.aimAxis.y;
  NormalAttack = source.NormalAttack && !isDisabled(INPUT_TYPE_NORMAL_ATTACK);
  HoldNormalAttack = source.HoldNormalAttack && !isDisabled(INPUT_TYPE_HOLD_NORMAL_ATTACK);
}

// Enabling does not bring back values already blanked; they return with the next read.
void InputData::EnableInput(InputTypes types) {
  inputDisables = static_cast<InputTypes>(inputDisables & ~types);
  ApplyInputDisables();
}

void InputData::DisableInput(InputTypes types) {
  inputDisables = static_cast<InputTypes>(inputDisables | types);
  ApplyInputDisables();
}

// For several flags together, one enabled flag is enough: X and Y with only X disabled gives true.
bool InputData::IsInputEnabled(InputTypes types) const { return (types & ~inputDisables) != 0; }

void InputData::ApplyInputDisables() { SetInputData(*this); }

std::string InputData::ToString() const {
  char text[256];
  // A text that does not fit is cut at 255 characters instead of running past the buffer.
  std::snprintf(text, sizeof text, "Move:\t\t%.2f %.2f \nAim:\t\t%.2f %.2f \nNormalAttack:\t\t%s \nHoldNormalAttack:\t\t%s \n",
                static_cast<double>(moveAxis.x), static_cast<double>(moveAxis.y), static_cast<double>(aimAxis.x),
                static_cast<double>(aimAxis.y), NormalAttack ? "True" : "False", HoldNormalAttack ? "True" : "False");
  return text;
}
