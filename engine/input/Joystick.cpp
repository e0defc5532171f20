/*
 * Models a gamepad with calibrated axes, on/off buttons and two vibration motors. SetVibration
 * stores a level and an end time for a motor, measured on the clock that updateVibration last set
 * in now_. updateVibration must run regularly, as it clears motors whose time is up. Each change
 * goes through push, which sends both motors to sink_ together.
 */
#include "engine/input/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/GamepadElement.h"

namespace engine {

Joystick::Joystick(int id, std::string name, Guid hardwareTypeGuid, Guid deviceInstanceGuid)
    : Controller(ControllerType::Joystick, id, name), calibration_(GamepadElement::AxisCount) {
  setHardware(name, hardwareTypeGuid, deviceInstanceGuid);
  for (const auto& e : GamepadElement::All) addElement(e.id, std::string(e.name), e.type);
  // Triggers rest at 0 and only go positive: no dead zone worth removing below a light touch.
  for (int trigger : {GamepadElement::LeftTrigger, GamepadElement::RightTrigger}) calibration_.GetAxis(trigger)->deadZone = 0.05f;
}

float Joystick::cook(int elementIdentifierId, float raw) const {
  // Ids below AxisCount are axes and index the calibration directly; the rest are buttons.
  if (elementIdentifierId < GamepadElement::AxisCount) return calibration_.Apply(elementIdentifierId, raw);
  return raw > 0.5f ? 1.0f : 0.0f;
}

void Joystick::SetVibration(int motorIndex, float level, float durationSeconds) {
  if (motorIndex < 0 || motorIndex > 1) {
    Log::Warning("Joystick '" + name() + "' has no vibration motor " + std::to_string(motorIndex));
    return;
  }
  if (!std::isfinite(level)) level = 0.0f;
  auto& m = motors_[static_cast<std::size_t>(motorIndex)];
  m.level = std::clamp(level, 0.0f, 1.0f);
  // An end time of 0 on a running motor means no time limit.
  m.endTime = durationSeconds > 0.0f && m.level > 0.0f ? now_ + durationSeconds : 0.0;
  push();
}

void Joystick::StopVibration() {
  motors_ = {};
  push();
}

float Joystick::GetVibration(int motorIndex) const {
  return motorIndex >= 0 && motorIndex <= 1 ? motors_[static_cast<std::size_t>(motorIndex)].level : 0.0f;
}

void Joystick::updateVibration(double nowSeconds) {
  now_ = nowSeconds;
  bool changed = false;
  // Motors without a limit are passed over here and run until they are set again or stopped.
  for (auto& m : motors_) {
    if (m.level > 0.0f && m.endTime > 0.0 && nowSeconds >= m.endTime) {
      m = {};
      changed = true;
    }
  }
  if (changed) push();
}

void Joystick::push() {
  if (!sink_) return;
  // The device gets the longer remaining time; the shorter motor is ended by updateVibration.
  double longest = 0.0;
  bool unbounded = false;
  for (const auto& m : motors_) {
    if (m.level <= 0.0f) continue;
    if (m.endTime <= 0.0) unbounded = true;
    else longest = std::max(longest, m.endTime - now_);
  }
  constexpr unsigned k_Unbounded = 0xFFFFFFFFu;
  // Rounded up so the device does not stop early: with now_ at 10 and an end at 10.25, it gets 250
  // ms.
  unsigned ms = unbounded ? k_Unbounded : static_cast<unsigned>(std::ceil(longest * 1000.0));
  if (motors_[0].level <= 0.0f && motors_[1].level <= 0.0f) ms = 0;
  sink_(motors_[0].level, motors_[1].level, ms);
}

}  // namespace engine
