/*
 * Corrects raw axis values with per-axis settings and stores those settings as XML or JSON. A
 * reading is centred, scaled, tested against the dead zone, multiplied by the sensitivity, clamped
 * and finally inverted. Both imports edit a copy of the axes and assign it back at the end, and
 * neither changes the number of axes, so the map must already have its size before loading.
 */
#include "engine/input/CalibrationMap.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

float AxisCalibration::Apply(float raw) const {
  if (!enabled) return raw;
  float v = raw - zero;
  // Each side of zero is scaled by its own length, so an off-centre axis still reaches both ends:
  // with zero 0.2, min -1 and max 1, raw 0.6 gives 0.4 / 0.8 = 0.5 and raw -0.4 gives -0.6 / 1.2 =
  // -0.5. A side without length yields 0 instead of dividing by zero.
  v = v >= 0.0f ? (max - zero > 0.0f ? v / (max - zero) : 0.0f) : (zero - min > 0.0f ? v / (zero - min) : 0.0f);
  // The dead zone is tested before the sensitivity and the rest is not rescaled: with 0.1, a value
  // of 0.09 becomes 0 while 0.1 stays 0.1.
  if (std::fabs(v) < deadZone) return 0.0f;
  v = std::clamp(v * sensitivity, -1.0f, 1.0f);
  return invert ? -v : v;
}

AxisCalibration* CalibrationMap::GetAxis(int index) {
  return index >= 0 && index < axisCount() ? &axes_[static_cast<std::size_t>(index)] : nullptr;
}

const AxisCalibration* CalibrationMap::GetAxis(int index) const {
  return index >= 0 && index < axisCount() ? &axes_[static_cast<std::size_t>(index)] : nullptr;
}

float CalibrationMap::Apply(int index, float raw) const {
  const auto* a = GetAxis(index);
  // An index without calibration passes the raw value through unchanged.
  return a ? a->Apply(raw) : raw;
}

std::string CalibrationMap::ToXml() const {
  tinyxml2::XMLDocument doc;
  auto* root = doc.NewElement("CalibrationMap");
  doc.InsertEndChild(root);
  root->SetAttribute("dataVersion", 1);
  for (int i = 0; i < axisCount(); ++i) {
    const auto& a = axes_[static_cast<std::size_t>(i)];
    auto* e = doc.NewElement("Axis");
    e->SetAttribute("index", i);
    e->SetAttribute("enabled", a.enabled);
    e->SetAttribute("deadZone", a.deadZone);
    e->SetAttribute("zero", a.zero);
    e->SetAttribute("min", a.min);
    e->SetAttribute("max", a.max);
    e->SetAttribute("invert", a.invert);
    e->SetAttribute("sensitivity", a.sensitivity);
    root->InsertEndChild(e);
  }
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  return printer.CStr();
}

bool CalibrationMap::ImportXml(std::string_view xml) {
  tinyxml2::XMLDocument doc;
  if (xml.empty() || doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement("CalibrationMap")) {
    Log::Warning("Calibration map: the XML text does not parse");
    return false;
  }
  auto axes = axes_;
  for (const auto* e = doc.FirstChildElement("CalibrationMap")->FirstChildElement("Axis"); e; e = e->NextSiblingElement("Axis")) {
    const int i = e->IntAttribute("index", -1);
    if (i < 0 || i >= axisCount()) {
      Log::Warning("Calibration map: axis " + std::to_string(i) + " does not exist and was skipped");
      continue;
    }
    auto& a = axes[static_cast<std::size_t>(i)];
    // The current value is the fallback, so an attribute that is missing or unreadable keeps its
    // setting.
    a.enabled = e->BoolAttribute("enabled", a.enabled);
    a.deadZone = e->FloatAttribute("deadZone", a.deadZone);
    a.zero = e->FloatAttribute("zero", a.zero);
    a.min = e->FloatAttribute("min", a.min);
    a.max = e->FloatAttribute("max", a.max);
    a.invert = e->BoolAttribute("invert", a.invert);
    a.sensitivity = e->FloatAttribute("sensitivity", a.sensitivity);
  }
  axes_ = axes;
  return true;
}

std::string CalibrationMap::ToJson() const {
  nlohmann::json j;
  j["dataVersion"] = 1;
  j["axes"] = nlohmann::json::array();
  // Unlike the XML form, entries carry no index; their position in the array is the axis.
  for (const auto& a : axes_) {
    j["axes"].push_back({{"enabled", a.enabled}, {"deadZone", a.deadZone}, {"zero", a.zero}, {"min", a.min},
                         {"max", a.max}, {"invert", a.invert}, {"sensitivity", a.sensitivity}});
  }
  return j.dump(2);
}

bool CalibrationMap::ImportJson(std::string_view text) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // check catches.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("axes") || !j["axes"].is_array()) {
    Log::Warning("Calibration map: the JSON text does not parse");
    return false;
  }
  auto axes = axes_;
  try {
    // Surplus entries are ignored, and axes beyond the end of the array keep their settings.
    for (std::size_t i = 0; i < j["axes"].size() && i < axes.size(); ++i) {
      const auto& e = j["axes"][i];
      auto& a = axes[i];
      a.enabled = e.value("enabled", a.enabled);
      a.deadZone = e.value("deadZone", a.deadZone);
      a.zero = e.value("zero", a.zero);
      a.min = e.value("min", a.min);
      a.max = e.value("max", a.max);
      a.invert = e.value("invert", a.invert);
      a.sensitivity = e.value("sensitivity", a.sensitivity);
    }
  } catch (const nlohmann::json::exception& ex) {
    // value() throws on a field of the wrong type; the half-edited copy is dropped and axes_ stays
    // as it was.
    Log::Warning(std::string("Calibration map: a JSON field has the wrong type: ") + ex.what());
    return false;
  }
  axes_ = axes;
  return true;
}

}  // namespace engine
