/*
 * A profile's fields can be filled by two separate routes: FromJson reads a whole document and
 * reports problems as text, while Fields names the same keys for the engine's field reader. A new
 * field has to be added to both, or one route leaves it at its default.
 */
#include "flow/RumbleData.h"

#include "engine/core/FieldIO.h"

#include <nlohmann/json.hpp>

namespace {

// A missing key is no problem and leaves out as it was. Wrong types are collected, as in "duration
// is not a number; amplitudeLow is not a number".
void readFloat(const nlohmann::json& j, const char* key, float& out, std::string& problems) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number()) {
    out = it->get<float>();
  } else {
    problems += std::string(problems.empty() ? "" : "; ") + key + " is not a number";
  }
}

}  // namespace

std::optional<RumbleData> RumbleData::FromJson(std::string_view text, std::string* error) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
  // The data-asset document: {"type": "RumbleData", "fields": {...}}.
  if (!j.is_object() || !j.contains("fields") || !j["fields"].is_object()) {
    if (error) *error = "not a data-asset document with a \"fields\" object";
    return std::nullopt;
  }
  if (j.value("type", std::string()) != "RumbleData") {
    if (error) *error = "the asset is a " + j.value("type", std::string("document without a type")) + ", not a RumbleData";
    return std::nullopt;
  }
  // Builds a separate value first, because the fields object is part of the j being replaced.
  j = nlohmann::json(j["fields"]);
  RumbleData d;
  std::string problems;
  readFloat(j, "bigMotorAmount", d.bigMotorAmount, problems);
  readFloat(j, "bigMotorDuration", d.bigMotorDuration, problems);
  readFloat(j, "smallMotorAmount", d.smallMotorAmount, problems);
  readFloat(j, "smallMotorDuration", d.smallMotorDuration, problems);
  readFloat(j, "duration", d.duration, problems);
  readFloat(j, "amplitudeLow", d.amplitudeLow, problems);
  readFloat(j, "frequencyLow", d.frequencyLow, problems);
  readFloat(j, "amplitudeHigh", d.amplitudeHigh, problems);
  readFloat(j, "frequencyHigh", d.frequencyHigh, problems);
  // Null is accepted here and keeps the default, while a null number above is reported as a wrong
  // type.
  if (auto it = j.find("binaryVibrationFile"); it != j.end()) {
    if (it->is_string()) {
      d.binaryVibrationFile = it->get<std::string>();
    } else if (!it->is_null()) {
      problems += std::string(problems.empty() ? "" : "; ") + "binaryVibrationFile is not text";
    }
  }
  // Written on success too, so a caller has to look at error even when a profile comes back; empty
  // means no field was rejected.
  if (error) *error = problems;
  return d;
}

void RumbleData::Fields(engine::FieldIO& io) {
  io.Field("bigMotorAmount", bigMotorAmount);
  io.Field("bigMotorDuration", bigMotorDuration);
  io.Field("smallMotorAmount", smallMotorAmount);
  io.Field("smallMotorDuration", smallMotorDuration);
  io.Field("binaryVibrationFile", binaryVibrationFile);
  io.Field("duration", duration);
  io.Field("amplitudeLow", amplitudeLow);
  io.Field("frequencyLow", frequencyLow);
  io.Field("amplitudeHigh", amplitudeHigh);
  io.Field("frequencyHigh", frequencyHigh);
}

ENGINE_REGISTER_DATA_ASSET(RumbleData);
