/*
 * Forwards each rumble call unchanged to the wrapped engine joystick, which it holds by reference
 * and which must therefore outlive the wrapper.
 */
#include "flow/JoystickRumble.h"

#include "engine/input/Joystick.h"

bool JoystickRumble::supportsVibration() const { return joystick_.supportsVibration(); }
int JoystickRumble::vibrationMotorCount() const { return joystick_.vibrationMotorCount(); }
void JoystickRumble::SetVibration(int motorIndex, float motorLevel, float duration) {
  joystick_.SetVibration(motorIndex, motorLevel, duration);
}
void JoystickRumble::StopVibration() { joystick_.StopVibration(); }
