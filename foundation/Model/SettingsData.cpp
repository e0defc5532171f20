#include "foundation/Model/SettingsData.h"

#include <nlohmann/json.hpp>

#include "foundation/Model/SaveJson.h"

namespace {
constexpr std::string_view k_Where = "Settings data: ";
}  // namespace

std::string SettingsData::ToJson() const {
  SaveJson out;
  out.BeginObject();
  out.Key("MasterVolume");
  out.Float(MasterVolume);
  out.Key("MusicVolume");
  out.Float(MusicVolume);
  out.Key("SFXVolume");
  out.Float(SFXVolume);
  out.Key("ShowFPS");
  out.Bool(ShowFPS);
  out.Key("LeftJoystickFixed");
  out.Bool(LeftJoystickFixed);
  out.Key("RightJoystickFixed");
  out.Bool(RightJoystickFixed);
  out.Key("RumbleEnabled");
  out.Bool(RumbleEnabled);
  out.Key("ScreenShakeEnabled");
  out.Bool(ScreenShakeEnabled);
  out.Key("ShowTimer");
  out.Bool(ShowTimer);
  out.Key("GameSpeed");
  out.Float(GameSpeed);
  out.Key("SwitchConnectAccountShownOnce");
  out.Bool(SwitchConnectAccountShownOnce);
  out.EndObject();
  return out.Result();
}

std::optional<SettingsData> SettingsData::FromJson(std::string_view text, std::string* error) {
  std::optional<SaveJson::Value> document = SaveJson::ParseDocument(text, "Settings data", error);
  if (!document) return std::nullopt;
  SettingsData settings;
  SaveJson::ReadFloat(*document, "MasterVolume", settings.MasterVolume, k_Where);
  SaveJson::ReadFloat(*document, "MusicVolume", settings.MusicVolume, k_Where);
  SaveJson::ReadFloat(*document, "SFXVolume", settings.SFXVolume, k_Where);
  SaveJson::ReadBool(*document, "ShowFPS", settings.ShowFPS, k_Where);
  SaveJson::ReadBool(*document, "LeftJoystickFixed", settings.LeftJoystickFixed, k_Where);
  SaveJson::ReadBool(*document, "RightJoystickFixed", settings.RightJoystickFixed, k_Where);
  SaveJson::ReadBool(*document, "RumbleEnabled", settings.RumbleEnabled, k_Where);
  SaveJson::ReadBool(*document, "ScreenShakeEnabled", settings.ScreenShakeEnabled, k_Where);
  SaveJson::ReadBool(*document, "ShowTimer", settings.ShowTimer, k_Where);
  SaveJson::ReadFloat(*document, "GameSpeed", settings.GameSpeed, k_Where);
  SaveJson::ReadBool(*document, "SwitchConnectAccountShownOnce", settings.SwitchConnectAccountShownOnce, k_Where);
  return settings;
}
