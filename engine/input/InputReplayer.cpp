#include "engine/input/InputReplayer.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"

namespace engine {

bool InputReplayer::Load(const std::string& path, const std::vector<int>& actionIds, const std::vector<int>& playerIds) {
  steps_.clear();
  std::ifstream in(path);
  if (!in) {
    Log::Error("Input replay: cannot read " + path);
    return false;
  }
  std::string line;
  if (!std::getline(in, line)) {
    Log::Error("Input replay: " + path + " is empty");
    return false;
  }
  auto header = nlohmann::json::parse(line, nullptr, false);
  if (header.is_discarded() || !header.is_object() || header.value("format", std::string()) != InputRecorder::k_Format) {
    Log::Error("Input replay: " + path + " is not an input record");
    return false;
  }
  try {
    if (header.value("version", 0) != InputRecorder::k_Version || header.at("actions").get<std::vector<int>>() != actionIds ||
        header.at("players").get<std::vector<int>>() != playerIds) {
      Log::Error("Input replay: " + path + " was recorded with another version, action table or player list");
      return false;
    }
    fixedDeltaTime_ = header.value("fixedDeltaTime", 0.02f);
  } catch (const nlohmann::json::exception& ex) {
    Log::Error("Input replay: the header of " + path + " is damaged: " + ex.what());
    return false;
  }
  long long lineNumber = 1;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty()) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    std::vector<std::vector<ActionReading>> step;
    bool ok = !j.is_discarded() && j.is_object() && j.contains("players") && j["players"].is_array() &&
              j["players"].size() == playerIds.size();
    if (ok) {
      for (const auto& p : j["players"]) {
        if (!p.is_array() || p.size() != actionIds.size()) {
          ok = false;
          break;
        }
        std::vector<ActionReading> readings;
        for (const auto& a : p) {
          if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number_integer()) {
            ok = false;
            break;
          }
          const int flags = a[2].get<int>();
          readings.push_back({a[0].get<float>(), a[1].get<float>(), (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0});
        }
        if (!ok) break;
        step.push_back(std::move(readings));
      }
    }
    if (!ok) {
      // Steps after a damaged line would replay out of order: stop at the last good one.
      Log::Error("Input replay: line " + std::to_string(lineNumber) + " of " + path + " is damaged; the replay ends before it");
      break;
    }
    steps_.push_back(std::move(step));
  }
  return true;
}

const std::vector<std::vector<ActionReading>>* InputReplayer::Step(long long index) const {
  if (index < 0 || index >= stepCount()) return nullptr;
  return &steps_[static_cast<std::size_t>(index)];
}

}  // namespace engine
