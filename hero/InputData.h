#pragma once

#include <functional>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class InputPlayer;
}

// One character's input for the current physics step, read through a mask of disabled
// channels. The state machine, the hook and the anchors read it.
class InputData {
 public:
  // Flags; a set bit disables that channel.
  enum InputTypes : int {
    INPUT_TYPE_NONE = 0,
    INPUT_TYPE_X = 1,
    INPUT_TYPE_Y = 2,
    INPUT_TYPE_NORMAL_ATTACK = 4,
    INPUT_TYPE_HOLD_NORMAL_ATTACK = 8,
    INPUT_TYPE_AIMX = 16,
    INPUT_TYPE_AIMY = 32,
    INPUT_TYPE_ALL = 2147483647,
  };

  // What the snapshot needs from the UI manager; its owner fills it when it comes up. An empty
  // hook reads as "not using the touch controls" or "not using the mouse".
  struct Hooks {
    std::function<bool()> isUsingTouchController;
    std::function<bool()> isUsingMouse;  // keyboard and mouse: the hero aims at the pointer
    static Hooks& Installed();
  };

  engine::Vector2 moveAxis{};  // snapped
  engine::Vector2 aimAxis{};   // raw; zero means no aim
  bool NormalAttack = false;      // the hook was pressed in this step
  bool HoldNormalAttack = false;  // the hook is held
  bool isInteracting = false;     // no input sets it

  // Every field zero or false and no disables.
  static const InputData& EmptyInput();

  void reset();
  // Fills the snapshot from the player, then re-filters it through the mask.
  void SetInputData(const engine::InputPlayer& player);
  // Copies another snapshot (or this one) through this snapshot's mask.
  void SetInputData(const InputData& other);

  void EnableInput(InputTypes types);
  void DisableInput(InputTypes types);
  InputTypes GetInputDisables() const { return inputDisables; }
  // True when at least one of the given channels is not disabled.
  bool IsInputEnabled(InputTypes types) const;
  void ApplyInputDisables();

  // The debug overlay's text.
  std::string ToString() const;

  // Whether the on-screen touch controls are the input (through the installed hook).
  static bool isUsingTouchController();
  // Whether the keyboard and mouse are the input (through the installed hook).
  static bool isUsingMouse();

 private:
  static float applySnapping(float axis);
  bool isDisabled(InputTypes type) const { return (inputDisables & type) != 0; }

  InputTypes inputDisables = INPUT_TYPE_NONE;
};
