#pragma once

#include <optional>
#include <string>
#include <string_view>

// The single settings document. Field names are the document's keys.
class SettingsData {
 public:
  SettingsData() = default;

  float MasterVolume = 1.0f;
  float MusicVolume = 1.0f;
  float SFXVolume = 1.0f;
  bool ShowFPS = false;
  bool LeftJoystickFixed = true;
  bool RightJoystickFixed = false;
  bool RumbleEnabled = true;
  bool ScreenShakeEnabled = true;
  bool ShowTimer = false;
  float GameSpeed = 1.0f;
  bool SwitchConnectAccountShownOnce = false;  // carried in the document only

  // The document text: compact JSON, keys in the order above.
  std::string ToJson() const;

  // Reads a settings document; the same rules as the save's (see GameSaveData::FromJson).
  static std::optional<SettingsData> FromJson(std::string_view text, std::string* error = nullptr);
};
