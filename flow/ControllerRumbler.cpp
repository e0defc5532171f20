#include "flow/ControllerRumbler.h"

#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "foundation/Model/SettingsData.h"

ControllerRumbler::Hooks& ControllerRumbler::Hooks::Installed() {
  static Hooks hooks;
  return hooks;
}

void ControllerRumbler::RumbleController(std::string_view profileName) {
  const Hooks& hooks = Hooks::Installed();
  const SettingsData* settings = hooks.settings ? hooks.settings() : nullptr;
  const bool enabled = settings ? settings->RumbleEnabled : SettingsData().RumbleEnabled;
  if (!enabled) return;
  IRumbleOutput* output = hooks.output ? hooks.output() : nullptr;
  if (!output || !output->LastActiveControllerIsJoystick()) return;
  play(std::string(addressBase) + std::string(profileName) + ".asset");
}

engine::Task<void> ControllerRumbler::play(std::string address) {
  const Hooks& hooks = Hooks::Installed();
  LoadResult result;
  try {
    // Named before it is awaited: the compiler mishandles temporaries inside co_await.
    engine::Task<LoadResult> loading = hooks.load ? hooks.load(address) : LoadFromContent(address);
    result = co_await loading;
  } catch (const std::exception& e) {
    result.description = address + ": " + e.what();
  }
  if (!result.data) {
    engine::Log::Error("Rumble was not loaded: " + result.description);
    co_return;
  }
  // The joystick is looked up again: the one from before the load may be gone.
  IRumbleOutput* output = Hooks::Installed().output ? Hooks::Installed().output() : nullptr;
  IRumbleJoystick* joystick = output ? output->LastActiveJoystick() : nullptr;
  if (!joystick) co_return;
  joystick->SetVibration(0, result.data->bigMotorAmount, result.data->bigMotorDuration);
  joystick->SetVibration(1, result.data->smallMotorAmount, result.data->smallMotorDuration);
}

void ControllerRumbler::StopRumble(const std::vector<IRumbleJoystick*>& joysticks) {
  for (IRumbleJoystick* joystick : joysticks) {
    if (joystick && joystick->supportsVibration() && joystick->vibrationMotorCount() > 0) joystick->StopVibration();
  }
}

engine::Task<ControllerRumbler::LoadResult> ControllerRumbler::LoadFromContent(std::string address) {
  const std::string path = engine::Paths::ContentFile(address);
  auto reading = engine::TaskScheduler::Get().RunInBackground([path] { return engine::Files::Read(path); });
  const engine::Files::ReadResult read = co_await reading;
  LoadResult result;
  if (read.status == engine::Files::ReadResult::Status::Missing) {
    result.description = "no asset at " + address;
    co_return result;
  }
  if (read.status != engine::Files::ReadResult::Status::Ok) {
    result.description = address + " could not be read: " + read.error;
    co_return result;
  }
  std::string problems;
  result.data = RumbleData::FromJson(read.text, &problems);
  if (!result.data) {
    result.description = address + " is damaged: " + problems;
  } else {
    result.description = address;
    if (!problems.empty()) engine::Log::Error("Rumble profile " + address + ": " + problems);
  }
  co_return result;
}
