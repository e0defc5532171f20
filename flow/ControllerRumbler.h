#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"
#include "flow/IRumbleJoystick.h"
#include "flow/IRumbleOutput.h"
#include "flow/RumbleData.h"

class SettingsData;

// Plays rumble profiles on the player's last joystick, when the rumble option is on and the
// player last used a joystick. Fire and forget: each request applies its profile when its own
// load completes.
class ControllerRumbler {
 public:
  static constexpr std::string_view addressBase = "ControllerRumble/";

  struct LoadResult {
    std::optional<RumbleData> data;  // none: the load failed
    std::string description;         // what was loaded, or why it failed
  };

  // Where rumble reaches the rest of the game; their owners fill these when they come up.
  // No settings read as new settings; no output means nothing can rumble; no loader loads
  // the asset by address.
  struct Hooks {
    std::function<const SettingsData*()> settings;
    std::function<IRumbleOutput*()> output;
    std::function<engine::Task<LoadResult>(std::string address)> load;
    static Hooks& Installed();
  };

  static void RumbleController(std::string_view profileName);
  static void StopRumble(const std::vector<IRumbleJoystick*>& joysticks);

  // The profile by its address in the asset catalogue.
  static engine::Task<LoadResult> LoadByAddress(std::string address);

 private:
  static engine::Task<void> play(std::string address);
};
