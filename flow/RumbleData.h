#pragma once

#include "engine/assets/DataAsset.h"

#include <optional>
#include <string>
#include <string_view>

// One rumble profile (a data asset): the two motors' levels (0..1) and durations in seconds.
// The vibration-file fields are authored but playing a profile does not use them.
class RumbleData : public engine::DataAsset {
 public:
  float bigMotorAmount = 0.0f;
  float bigMotorDuration = 0.0f;
  float smallMotorAmount = 0.0f;
  float smallMotorDuration = 0.0f;
  std::string binaryVibrationFile;
  float duration = 0.0f;
  float amplitudeLow = 0.0f;
  float frequencyLow = 0.0f;
  float amplitudeHigh = 0.0f;
  float frequencyHigh = 0.0f;

  bool isBinaryFileSet() const { return !binaryVibrationFile.empty(); }

  void Fields(engine::FieldIO& io) override;

  // The asset document, {"type": "RumbleData", "fields": {...}}. A field of the wrong type keeps
  // its default and is named in error; another document gives nullopt.
  static std::optional<RumbleData> FromJson(std::string_view text, std::string* error = nullptr);
};
