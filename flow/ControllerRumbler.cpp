/*
 * Turns a profile name into an asset address, loads the profile, and sends its two motor settings
 * to the joystick in use once the load is done. The cheap checks run first, so nothing is loaded
 * when rumble is off or the last controller is no joystick. Settings, output and loader are
 * reached through one shared set of hooks, each of which may be empty.
 */
#include "flow/ControllerRumbler.h"

#include "engine/core/Log.h"
#include "engine/assets/Assets.h"
#include "foundation/Model/SettingsData.h"

// Built on first use, so an owner can fill the hooks from its own start-up code whatever the order
// of static construction.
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
  // A profile named "Hit" becomes "ControllerRumble/Hit.asset". The address is passed by value, so
  // the coroutine keeps its own copy while it is suspended.
  play(std::string(addressBase) + std::string(profileName) + ".asset");
}

engine::Task<void> ControllerRumbler::play(std::string address) {
  const Hooks& hooks = Hooks::Installed();
  LoadResult result;
  try {
    // Named before it is awaited: the compiler mishandles temporaries inside co_await.
    engine::Task<LoadResult> loading = hooks.load ? hooks.load(address) : LoadByAddress(address);
    result = co_await loading;
  } catch (const std::exception& e) {
    // An exception leaves data empty, so it ends in the same logged error as a load that reports
    // failure.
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

engine::Task<ControllerRumbler::LoadResult> ControllerRumbler::LoadByAddress(std::string address) {
  engine::Task<engine::AssetLoadResult<RumbleData>> loading = engine::Assets::LoadAssetAsync<RumbleData>(address);
  engine::AssetLoadResult<RumbleData> loaded = co_await loading;
  LoadResult result;
  // Falls back to the address, so the error log can still name the asset.
  result.description = loaded.description.empty() ? address : loaded.description;
  if (loaded.status == engine::AssetLoadResult<RumbleData>::Status::Succeeded && loaded.asset) result.data = *loaded.asset;
  co_return result;
}
