#pragma once

// The kind of input the player uses, as the UI tracks it. The numbers are the input library's
// controller types; Touch is its custom controller, the one that carries the on-screen controls.
enum class InputDeviceKind { Keyboard = 0, Mouse = 1, Joystick = 2, Touch = 20 };

// Keyboard and mouse count as one kind wherever the UI decides what to show.
constexpr bool IsMouseKind(InputDeviceKind kind) { return static_cast<int>(kind) < 2; }
